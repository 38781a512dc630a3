// The element models: creating, changing and deleting elements with their undo records,
// copying records in and out, and the rules that decide how an element looks and whether
// it takes a value.
#include "PollingFixture.h"

#include "watches/ElementRules.h"
#include "watches/WatchElements.h"

namespace orvane::testing {
namespace {

// Flattens each undo record into "group|description|changed|WatchID", so a test can compare the
// whole sequence of records as a plain string list.
class TRecordingUndo : public TUndoSink {
public:
    void AddUndoRecord(int group, const QString& description, TWatchModel&,
                       const QString& changed, const TSetData& record) override {
        Records << QStringLiteral("%1|%2|%3|%4").arg(group).arg(description, changed).arg(record.WatchID);
    }
    QStringList Records;
};

// Logs each host callback by name in call order. Scroll hands back whatever ScrollPosition the
// test has set.
class TRecordingElementHost : public TElementHost {
public:
    TScrollPosition Scroll() override { return ScrollPosition; }
    void ElementCreated(TWatchModel&) override { Log << "created"; }
    void ElementChanged(TWatchModel&, bool image) override { Log << QStringLiteral("changed %1").arg(image); }
    void ElementDeleting(TWatchModel&) override { Log << "deleting"; }
    void MarkModified() override { Log << "modified"; }
    void RebuildRequests() override { Log << "requests"; }
    void RefreshLoggingSelection() override { Log << "logging"; }
    TScrollPosition ScrollPosition;
    QStringList Log;
};

// The members are declared before elements, so C++ constructs them first and the element models
// can take references to them.
struct ElementModelTest : ::testing::Test {
    TWatchList active, passive;
    TValueDescriptionLists shared;
    TRecordingUndo undo;
    TRecordingElementHost host;
    TWatchElements elements{active, passive, shared, undo, host};
};

// Every record starts at Left 40, Top 30. The SetRecord test subtracts the scroll position from
// these numbers, and the id defaults to -1.
TSetData Record(const QString& type, int watchId = -1) {
    TSetData record;
    record.WatchType = type;
    record.WatchID = watchId;
    record.Left = 40;
    record.Top = 30;
    return record;
}

// A default model has no output yet (-1), a zero result offset, and the colour 0x00FFFF stored but
// not forced.
TEST(NewElement, StartsWithNoOutputAndTheForcedColourUnset) {
    const TWatchModel element;
    EXPECT_EQ(element.ResultOutput, -1.0);
    EXPECT_EQ(element.CustomFontColor, TColor{0x00FFFF});
    EXPECT_FALSE(element.ForceCustomFontColor);
    EXPECT_EQ(element.ResultOffset, 0u);
}

// Hex format with three bytes gives one " 00" per byte. The number types with InterpretArrAsNr
// give a single " 0" whatever the length. Id -1 is assigned 1 here. The checksum then gets 8, one
// above the 7 already present. "Ram Value" is not a known type, so nothing is created.
TEST_F(ElementModelTest, CreateObjectPutsEachTypeInItsListWithAPlaceholder) {
    TSetData hex = Record(WatchType::RamValue);
    hex.Format = 0;
    hex.ArrayLength = 3;
    TWatchModel* value = elements.CreateObject(hex, 5);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ActualValue, QStringLiteral(" 00 00 00"));
    EXPECT_FALSE(value->AddressLoaded);
    EXPECT_EQ(value->DataRecord.WatchID, 1);
    EXPECT_EQ(value->DataRecord.OriginalLeft, 40);

    TSetData number = Record(WatchType::E2promValue, 7);
    number.ArrayLength = 4;
    number.InterpretArrAsNr = true;
    EXPECT_EQ(elements.CreateObject(number, 5)->ActualValue, QStringLiteral(" 0"));
    TSetData checksum = Record(WatchType::RomChecksum);
    checksum.ArrayLength = 2;
    checksum.InterpretArrAsNr = true;
    EXPECT_EQ(elements.CreateObject(checksum, -1)->DataRecord.WatchID, 8);
    elements.CreateObject(Record(WatchType::Gauge), -1);
    elements.CreateObject(Record(WatchType::ReadErrorLogButton), -1);
    EXPECT_EQ(elements.CreateObject(Record(QStringLiteral("Ram Value")), 5), nullptr);

    // Hex, number, checksum and gauge are active, and the log button is passive. Only the two
    // creations with undo group 5 leave a record; group -1 records nothing.
    EXPECT_EQ(active.size(), 4);
    EXPECT_EQ(passive.size(), 1);
    EXPECT_EQ(undo.Records, (QStringList{"5|Msg_Undo_Create_Object|Created|1",
                                         "5|Msg_Undo_Create_Object|Created|7"}));
}

// The undo record carries the change text from CompareRecord and the old record's id 3. The host
// is then told of the change (image flag true), the modification and the rebuild, in that order.
TEST_F(ElementModelTest, UpdateObjectRecordsTheOldRecordAndReplans) {
    TWatchModel* image = elements.CreateObject(Record(WatchType::Image, 3), -1);
    host.Log.clear();
    TSetData changed = image->DataRecord;
    changed.Description = QStringLiteral("logo.png");
    const TSetData old = image->DataRecord;
    ASSERT_TRUE(elements.UpdateObject(*image, changed, 2, CompareRecord(old, changed), old));
    EXPECT_EQ(undo.Records, QStringList{"2|Msg_Undo_Change_Objects|description, |3"});
    EXPECT_EQ(host.Log, (QStringList{"changed 1", "modified", "requests"}));
    EXPECT_EQ(image->DataRecord.Description, QStringLiteral("logo.png"));
}

// Only the button, deleted with group 4, is recorded; group -1 leaves no record. Each delete tells
// the host "deleting" and then refreshes the logging selection.
TEST_F(ElementModelTest, DeleteObjectFreesTheElementAfterRecordingIt) {
    TWatchModel* first = elements.CreateObject(Record(WatchType::RamValue, 1), -1);
    TWatchModel* button = elements.CreateObject(Record(WatchType::RamButton, 2), -1);
    host.Log.clear();
    EXPECT_TRUE(elements.DeleteObject(*button, 4));
    EXPECT_TRUE(elements.DeleteObject(*first, -1));
    EXPECT_TRUE(active.isEmpty());
    EXPECT_TRUE(passive.isEmpty());
    EXPECT_EQ(undo.Records, QStringList{"4|Msg_Undo_Delete_Objects|Deleted|2"});
    EXPECT_EQ(host.Log, (QStringList{"deleting", "logging", "deleting", "logging"}));
    // A model that is in neither list cannot be deleted.
    TWatchModel stranger;
    EXPECT_FALSE(elements.DeleteObject(stranger, 1));
}

// Registers a list under id 9 so that the record's ValueDescriptionId 9 can link to it.
TEST_F(ElementModelTest, SetAndGetRecordKeepRunTimeFieldsAndLinkSharedLists) {
    auto list = std::make_shared<TValueDescriptionList>();
    list->ID = 9;
    list->ValueList = {QStringLiteral("0=Off")};
    TValueDescriptionListPtr added = list;
    shared.UpdateGeneralValueDescriptionList(9, added);

    TWatchModel element;
    element.DataRecord.Found = true;
    element.DataRecord.rawValue = 12;
    TSetData record = Record(WatchType::RamValue, 4);
    record.Found = false;
    record.rawValue = 99;
    record.ValueDescriptionId = 9;
    host.ScrollPosition = {10, 20};
    // SetRecord keeps Found and rawValue from the element, not the incoming record. It shifts the
    // position by the scroll: 40-10=30 and 30-20=10.
    SetRecord(element, record, shared, host.ScrollPosition);
    EXPECT_TRUE(element.DataRecord.Found);
    EXPECT_EQ(element.DataRecord.rawValue, 12);
    EXPECT_EQ(element.DataRecord.Left, 30);  // original 40, scrolled by 10
    EXPECT_EQ(element.DataRecord.Top, 10);
    EXPECT_TRUE(element.DataRecord.GeneralValueDescriptionList.IsShared());

    TSetData out;
    out.rawValue = 5;
    // GetRecord leaves the caller's rawValue 5 alone but copies the rest, and hands out an
    // unshared list.
    GetRecord(element, out);
    EXPECT_EQ(out.rawValue, 5);
    EXPECT_EQ(out.WatchID, 4);
    EXPECT_FALSE(out.GeneralValueDescriptionList.IsShared());
    out.GeneralValueDescriptionList->ValueList.clear();
    EXPECT_EQ(list->ValueList.size(), 1);  // editing the copy leaves the shared list
}

// A comma or a point marks decimals. Halves round to even (42.5→42, 43.5→44) and results are
// clamped to 0..100. Text that is not exactly one number gives no percent.
TEST(GaugePercent, OneNumberRoundedAndKeptInRange) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"42,5", 42}, {"42.5", 42}, {" 43,5", 44}, {"150", 100}, {"-5", 0},
        {"--", std::nullopt}, {"12:30", std::nullopt}, {" 1 2", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, percent] : cases) EXPECT_EQ(GaugePercent(QString::fromUtf8(text)), percent) << text;
}

// A disabled element is grey whatever else is set, and a locked one keeps its own font colour
// 0x123456. With alteration allowed, user level 1 against watch level 2 gives black, while 2/2 and
// 4/9 give blue. Without alteration the colour is black.
TEST(ValueColour, BySettingsAndUserLevel) {
    struct TCase {
        bool enabled, locked, alter;
        int userLevel, watchLevel;
        TColor colour;
    };
    const TCase cases[] = {
        {false, false, true, 4, 0, kColorGrey},  {true, true, true, 4, 0, 0x123456},
        {true, false, true, 4, 9, kColorBlue},   {true, false, true, 2, 2, kColorBlue},
        {true, false, true, 1, 2, kColorBlack},  {true, false, false, 4, 0, kColorBlack},
    };
    for (const TCase& c : cases) {
        TWatchModel element;
        element.Enabled = c.enabled;
        element.DataRecord.Locked = c.locked;
        element.DataRecord.AlterValue = c.alter;
        element.DataRecord.UserLevel = c.watchLevel;
        element.DataRecord.Font.Color = 0x123456;
        EXPECT_EQ(ValueFontColor(element, c.userLevel), c.colour);
    }
}

// The first call shows the pending error after the trimmed caption, in red. The second call with
// the same element falls back to the value, mapped through "1=On", in the given colour.
TEST(ValueWatchText, CaptionValueAndTheErrorShownOnce) {
    TWatchModel element;
    element.DataRecord.Description = QStringLiteral("Pump  ");
    element.DataRecord.GeneralValueDescriptionList->ValueList = {QStringLiteral("1=On")};
    element.DataRecord.rawValue = 1;
    element.ActualValue = QStringLiteral(" 1");
    element.ErrorStr = QStringLiteral("Error in formula");
    const TValueWatchText error = ValueWatchText(element, kColorBlue, ValueWatchCaption(element.DataRecord, {}), false);
    EXPECT_EQ(error.Text, QStringLiteral("Pump Error in formula"));
    EXPECT_EQ(error.Color, kColorRed);
    const TValueWatchText shown = ValueWatchText(element, kColorBlue, ValueWatchCaption(element.DataRecord, {}), false);
    EXPECT_EQ(shown.Text, QStringLiteral("Pump On"));
    EXPECT_EQ(shown.Color, kColorBlue);
    // A forced custom colour replaces the passed colour. The vertical view splits " 3 4 5" onto
    // separate lines and drops the caption.
    element.ForceCustomFontColor = true;
    element.CustomFontColor = kColorGrey;
    element.DataRecord.VerticalViewOfMultipleBytes = true;
    element.ActualValue = QStringLiteral(" 3 4 5");
    const TValueWatchText vertical = ValueWatchText(element, kColorBlue, ValueWatchCaption(element.DataRecord, {}), false);
    EXPECT_EQ(vertical.Text, QStringLiteral(" 3\n4\n5"));
    EXPECT_EQ(vertical.Color, kColorGrey);
}

// The kept caption follows a change of description, view or units.
TEST(ValueWatchText, KeptCaptionFollowsItsDescriptionViewAndUnits) {
    // The description has trailing spaces that the caption trims.
    TSetData record;
    record.Description = QStringLiteral("Flow \u00B0C bar  ");
    TValueWatchCaption kept;
    EXPECT_EQ(kept.Caption(record, {}), QStringLiteral("Flow \u00B0C bar"));
    // Units {1,1,0} convert °C to °F and bar to psi, and the kept caption recomputes when the
    // units change.
    EXPECT_EQ(kept.Caption(record, {1, 1, 0}), QStringLiteral("Flow \u00B0F psi"));
    record.Description = QStringLiteral("Return \u00B0C");
    EXPECT_EQ(kept.Caption(record, {1, 1, 0}), QStringLiteral("Return \u00B0F"));
    record.VerticalViewOfMultipleBytes = true;
    EXPECT_EQ(kept.Caption(record, {1, 1, 0}), QString());
}

// Each row breaks one condition. A user level of 0 below the watch's level 1 refuses silently, and
// the other refusals carry a message key.
TEST(ValueEntry, ChecksInOrder) {
    struct TCase {
        const char* name;
        bool running, inputEnabled, addressLoaded, pending;
        int userLevel;
        bool start;
        const char* message;
    };
    const TCase cases[] = {
        {"allowed", true, true, true, false, 2, true, ""},
        {"stopped", false, true, true, false, 2, false, "Msg_NA_Com_Stopped"},
        {"level too low", true, true, true, false, 0, false, ""},
        {"input disabled", true, false, true, false, 2, false, "Msg_Error_Input_Disabled"},
        {"no address", true, true, false, false, 2, false,
         "This watch does not have an address yet. Please try later..."},
        {"pending", true, true, true, true, 2, false,
         "In pending of previous request. Please try later..."},
    };
    for (const TCase& c : cases) {
        TWatchModel element;
        element.DataRecord.AlterValue = true;
        element.DataRecord.UserLevel = 1;
        element.AddressLoaded = c.addressLoaded;
        const TValueEntryCheck check =
            CheckValueEntry(element, {c.running, c.inputEnabled, false}, c.userLevel, c.pending);
        EXPECT_EQ(check.Start, c.start) << c.name;
        EXPECT_EQ(check.MessageKey, QString::fromUtf8(c.message)) << c.name;
    }
}

}  // namespace
}  // namespace orvane::testing
