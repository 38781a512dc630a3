// The value input dialog's logic: preselection, format switching, limits and the raw
// value of OK.
#include "watches/ValueInput.h"
#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Each test starts from a watch named "Mode" with ID 7 and shown value " 1".
struct ValueInputTest : ::testing::Test {
    ValueInputTest() {
        watch.DataRecord.Description = QStringLiteral("Mode");
        watch.DataRecord.WatchID = 7;
        watch.ActualValue = QStringLiteral(" 1");
    }
    // Makes the given lines the watch's input list instead of free text entry.
    void UseList(QStringList lines) {
        watch.DataRecord.GeneralValueDescriptionList->ValueList = std::move(lines);
        watch.DataRecord.GeneralValueDescriptionList->UseDescriptionAsInputList = true;
    }
    TWatchModel watch;
    TValueInput input;
    TCodecContext codec;
};

TEST_F(ValueInputTest, DescriptionListPreselectsTheCurrentValueAndOkWritesItsKey) {
    // "<5=Low" is not offered as an entry, and the current value 1 preselects index 1, "1=On", the
    // first entry with that key.
    UseList({"0=Off", "1=On", "<5=Low", "1=Mode=A"});
    input.Open(watch, {});
    ASSERT_TRUE(input.DescriptionMode());
    EXPECT_EQ(input.Entries(), (QStringList{"0=Off", "1=On", "1=Mode=A"}));
    EXPECT_EQ(input.SelectedEntry, 1);
    EXPECT_EQ(input.Caption, QStringLiteral("Mode"));

    input.SelectedEntry = 0;
    // Picking "0=Off" writes its key "0" and switches the format to 2, the decimal format as the
    // format cases below show.
    EXPECT_EQ(input.Ok(codec).RawValue, QStringLiteral("0"));
    EXPECT_EQ(input.Format, 2);
    input.SelectedEntry = 2;  // the first "=" ends the key
    const TValueInputResult picked = input.Ok(codec);
    EXPECT_TRUE(picked.Accepted);
    EXPECT_EQ(picked.RawValue, QStringLiteral("1"));
}

// Value 5 matches no entry, so nothing is preselected and OK only beeps, with no message to show.
TEST_F(ValueInputTest, OkWithNothingPickedOnlyBeeps) {
    UseList({"0=Off"});
    watch.ActualValue = QStringLiteral(" 5");
    input.Open(watch, {});
    EXPECT_EQ(input.SelectedEntry, -1);
    const TValueInputResult result = input.Ok(codec);
    EXPECT_FALSE(result.Accepted);
    EXPECT_TRUE(result.Beep);
    EXPECT_TRUE(result.MessageKey.isEmpty());
}

TEST_F(ValueInputTest, FormatSwitchConvertsEveryPart) {
    struct TCase {
        int from;
        const char* text;
        int to;
        const char* shown;
        bool beep;
    };
    // Each space-separated part converts on its own: "15 300" decimal to binary gives 00001111 and
    // 100101100, padded to eight digits but not cut; "5" to hex pads to "05"; "abc" fails and
    // keeps its text; formats 3 and 4 always beep.
    const TCase cases[] = {
        {2, "255", 0, "FF", false},         {0, "FF", 1, "11111111", false},
        {2, "5", 0, "05", false},           {0, "01 02", 2, "1 2", false},
        {2, "15 300", 1, "00001111 100101100", false},
        {2, "abc", 0, "abc", true},         {2, "12", 3, "12", true},
        {2, "12", 4, "12", true},
    };
    for (const TCase& c : cases) {
        watch.DataRecord.Format = c.from;
        watch.ActualValue = QString::fromUtf8(c.text);
        input.Open(watch, {});
        EXPECT_EQ(input.ChangeFormat(c.to), c.beep) << c.text;
        EXPECT_EQ(input.Text, QString::fromUtf8(c.shown)) << c.text;
        // A beep on a switch to 3 or 4 keeps the old format, while a failed conversion to a number
        // format still switches ("abc" ends in format 0).
        EXPECT_EQ(input.Format, c.beep && (c.to == 3 || c.to == 4) ? c.from : c.to) << c.text;
    }
}

TEST_F(ValueInputTest, LimitsShowInDisplayUnits) {
    // The raw minimum 10 shows as 50 under this formula and context, and the unset maximum shows
    // as "-".
    watch.DataRecord.FormulaInput = QStringLiteral("x*10 temperature");
    watch.DataRecord.LimitMin = 10;
    input.Open(watch, {1, 0, 0});
    EXPECT_EQ(input.MinLimit, 50);
    EXPECT_EQ(input.MinLimitText(), QStringLiteral("50"));
    EXPECT_EQ(input.MaxLimitText(), QStringLiteral("-"));
}

TEST_F(ValueInputTest, RefusedMultiByteValueLeavesNothingToWrite) {
    // 200 exceeds LimitMax 100, so the whole two-byte value is refused: not even the valid 5 is
    // left to write.
    watch.DataRecord.ArrayLength = 2;
    watch.DataRecord.LimitMax = 100;
    watch.ActualValue = QStringLiteral(" 5 200");
    input.Open(watch, {});
    const TValueInputResult result = input.Ok(codec);
    EXPECT_FALSE(result.Accepted);
    EXPECT_TRUE(result.RawValue.isEmpty());
    EXPECT_EQ(result.MessageKey, QStringLiteral("Msg_Error_Range"));
}

TEST_F(ValueInputTest, DeletedElementEndsTheEntry) {
    // Once the open element is removed, Element is null and OK no longer accepts.
    input.Open(watch, {});
    input.ElementRemoved(watch);
    EXPECT_EQ(input.Element(), nullptr);
    EXPECT_FALSE(input.Ok(codec).Accepted);
}

}  // namespace
}  // namespace orvane
