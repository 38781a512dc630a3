/*
 * Tests the TSetData helpers, one part per test. SetDefaultWatch resets some fields and keeps
 * others, and SetDefaultWatchForCopyWatch clears the hide and gray-out settings. CompareRecord
 * lists changed field names. Value description lists are copied when a record owns them and shared
 * when linked through TValueDescriptionLists. The remaining tests cover GenerateWatchID, the
 * watch-type helpers, and GetWatchLocation, which turns a record into memory type, device address,
 * address and length.
 */
#include "TestWatches.h"
#include "watches/SetData.h"
#include "watches/WatchLocation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Every field is first set away from its default, so each expectation shows whether
// SetDefaultWatch reset the field or kept it.
TEST(WatchRecord, DefaultsOfANewWatch) {
    TSetData record;
    record.Found = true;
    record.rawValue = 12;
    record.Left = 40;
    record.WatchType = WatchType::Gauge;
    record.LimitMax = 5;
    record.CopiedForRelatedReference = true;
    record.GeneralValueDescriptionList->ValueList = {QStringLiteral("1=On")};
    TValueDescriptionList defaultList;
    defaultList.UseDescriptionAsInputList = true;
    defaultList.ValueList = {QStringLiteral("0=Off")};
    // The colour argument becomes TextBox_Color. The list passed in is emptied as well, as checked
    // further down.
    SetDefaultWatch(record, 0x00C0C0C0, defaultList);
    EXPECT_EQ(record.WatchType, QStringLiteral("ram value"));
    EXPECT_EQ(record.Reference, QStringLiteral("Unknown"));
    EXPECT_EQ(record.LimitMin, kNoLimit);
    EXPECT_EQ(record.LimitMax, kNoLimit);
    EXPECT_EQ(record.TextBox_Color, 0x00C0C0C0u);
    EXPECT_EQ(record.TimeStampSince, 2000);
    // kept as they were
    EXPECT_TRUE(record.Found);
    EXPECT_EQ(record.rawValue, 12);
    EXPECT_EQ(record.Left, 40);
    EXPECT_TRUE(record.CopiedForRelatedReference);
    EXPECT_EQ(record.GeneralValueDescriptionList->ValueList, QStringList{QStringLiteral("1=On")});
    EXPECT_FALSE(defaultList.UseDescriptionAsInputList);
    EXPECT_TRUE(defaultList.ValueList.isEmpty());

    // A chained assignment sets both flags to true.
    record.HideWatchWithoutReference = record.GrayOutWatchOnValue = true;
    record.HideWatchForUserLevelLessThan = 3;
    record.GrayOutWatchValue = 9;
    record.Description = QStringLiteral("kept");
    // Only the visibility and gray-out settings are reset; the description survives.
    SetDefaultWatchForCopyWatch(record);
    EXPECT_FALSE(record.HideWatchWithoutReference || record.GrayOutWatchOnValue);
    EXPECT_EQ(record.HideWatchForUserLevelLessThan, 0);
    EXPECT_EQ(record.GrayOutWatchValue, -1);
    EXPECT_EQ(record.Description, QStringLiteral("kept"));
}

// CompareRecord returns the names of differing fields as one string, with the exact separators and
// order checked here, and an empty string for equal records. The last case shows that Found and
// rawValue are not compared.
TEST(WatchRecord, CompareRecordNamesChangedFields) {
    const TSetData a;
    struct {
        std::function<void(TSetData&)> change;
        const char* text;
    } cases[] = {
        {[](TSetData&) {}, ""},
        {[](TSetData& r) { r.GeneralValueDescriptionList->ValueList = {QStringLiteral("1=On")}; },
         "valuelist, "},
        {[](TSetData& r) { r.ValueDescriptionId = 4; }, "listid, "},
        {[](TSetData& r) { r.GrayOutWatchValue = 3, r.HideWatchDeviceNotOnBus = true; },
         "hidewatchdevicenotonbus,grayouwatchvalue, "},
        {[](TSetData& r) { r.OutputZByteNr = 2, r.TimestampToLocalTime = true; },
         "outputzbytenr, timestamptolocaltime,"},
        {[](TSetData& r) { r.Font.Color = 5, r.Pen.Width = 3; }, "pen width, font color, "},
        {[](TSetData& r) { r.Found = true, r.rawValue = 1; }, ""},
    };
    // Each case starts from a fresh copy of the default record, so changes never accumulate
    // between cases.
    for (const auto& c : cases) {
        TSetData b = a;
        c.change(b);
        EXPECT_EQ(CompareRecord(a, b), QString::fromLatin1(c.text));
    }
}

// A record that owns its list gets its own copy when the record is copied. A list linked through
// TDescriptionListLink::Shared stays one object across copies.
TEST(WatchRecord, OwnListsAreCopiedSharedListsAreShared) {
    TSetData original;
    original.GeneralValueDescriptionList->ValueList = {QStringLiteral("1=On")};
    TSetData copy = original;
    copy.GeneralValueDescriptionList->ValueList.append(QStringLiteral("2=Off"));
    EXPECT_EQ(original.GeneralValueDescriptionList->ValueList.size(), 1);

    TValueDescriptionLists shared;
    TValueDescriptionListPtr list = std::make_shared<TValueDescriptionList>();
    // ID 7 is accepted; -1 is refused and is not registered afterwards.
    ASSERT_TRUE(shared.UpdateGeneralValueDescriptionList(7, list));
    EXPECT_FALSE(shared.UpdateGeneralValueDescriptionList(-1, list));
    EXPECT_TRUE(shared.GeneralValueDescriptionListIdExist(7));
    EXPECT_FALSE(shared.GeneralValueDescriptionListIdExist(-1));
    bool found = false;
    original.GeneralValueDescriptionList =
        TDescriptionListLink::Shared(shared.GetGeneralValueDescriptionListFromID(7, found));
    EXPECT_TRUE(found);
    // The copy now shares list 7, so assigning through it changes the list object held by shared.
    copy = original;
    copy.GeneralValueDescriptionList->ValueList = {QStringLiteral("changed for all")};
    EXPECT_EQ(list->ValueList, QStringList{QStringLiteral("changed for all")});
    // For an unregistered ID, found is reset to false.
    shared.GetGeneralValueDescriptionListFromID(8, found);
    EXPECT_FALSE(found);
}

// The result is one above the largest ID found in both lists. With no watches, or with only IDs of
// -1, it is 1.
TEST(WatchRecord, GenerateWatchIdIsOneAboveTheLargest) {
    TWatchModel a = test::MakeWatch(), b = test::MakeWatch(WatchType::Shape);
    EXPECT_EQ(GenerateWatchID({}, {}), 1);
    a.DataRecord.WatchID = 3;
    b.DataRecord.WatchID = 7;
    EXPECT_EQ(GenerateWatchID({&a}, {&b}), 8);
    a.DataRecord.WatchID = b.DataRecord.WatchID = -1;
    EXPECT_EQ(GenerateWatchID({&a}, {&b}), 1);
}

// ElementKindOf matches the type text exactly, so a capitalised name yields TElementKind::None.
TEST(WatchRecord, TypesAndLists) {
    EXPECT_EQ(ElementKindOf(QStringLiteral("read error log button")), TElementKind::Button);
    EXPECT_EQ(ElementKindOf(QStringLiteral("Ram Value")), TElementKind::None);  // exact, lower case
    EXPECT_TRUE(IsActiveWatchType(QStringLiteral("value image")));
    EXPECT_TRUE(IsActiveWatchType(QStringLiteral("rom checksum")));
    EXPECT_FALSE(IsActiveWatchType(QStringLiteral("ram button")));
}

// The expected TWatchLocation is braced as memory type, device address, address and length.
struct TLocationCase {
    const char* type;
    int addressType;
    std::uint32_t address;
    TSessionAddressing session;
    std::uint32_t settable;
    TWatchLocation expected;
};

void PrintTo(const TLocationCase& c, std::ostream* out) {
    *out << c.type << " type " << c.addressType << " address " << c.address << " protocol "
         << c.session.Protocol;
}

class WatchLocationCase : public testing::TestWithParam<TLocationCase> {};

// The record's own bus address is always 5 and its length 2, so only the case's type, address,
// address type, settable flag and session vary.
TEST_P(WatchLocationCase, GivesTheCacheArguments) {
    const TLocationCase& c = GetParam();
    TSetData record;
    record.WatchType = QString::fromLatin1(c.type);
    record.AddressType = c.addressType;
    record.Address = c.address;
    record.BusAddress = 5;
    record.SettableDeviceAddr = c.settable;
    record.ArrayLength = 2;
    const TWatchLocation location = GetWatchLocation(record, c.session);
    EXPECT_EQ(location.MemoryType, c.expected.MemoryType);
    EXPECT_EQ(location.DeviceAddress, c.expected.DeviceAddress);
    EXPECT_EQ(location.Address, c.expected.Address);
    EXPECT_EQ(location.Length, 2);
}

// Under protocol 1, a settable watch takes the second value (100) as its device address; under
// protocol 0 the cases expect device 0.
const TSessionAddressing kBus{1, 100};
const TSessionAddressing kEcho{0, 100};

// Memory type follows the watch type and AddressType: RAM gives 0, or 2 with AddressType 1; EEPROM
// gives 1; the EEPROM button gives 3. Flag number 13 maps to address 0x21 with memory type 0. A
// static text, RAM address 0x10000 and flag 0x7FFFF all get memory type 255 with address 0.
INSTANTIATE_TEST_SUITE_P(
    Watches, WatchLocationCase,
    testing::Values(TLocationCase{"ram value", 0, 0x120, kBus, 0, {0, 5, 0x120, 2}},
                    TLocationCase{"ram value", 1, 0x120, kBus, 0, {2, 5, 0x120, 2}},
                    TLocationCase{"e2prom value", 0, 0x10, kBus, 0, {1, 5, 0x10, 2}},
                    TLocationCase{"e2prom button", 1, 0x10, kBus, 0, {3, 5, 0x10, 2}},
                    TLocationCase{"read error log button", 1, 0x10, kBus, 0, {2, 5, 0x10, 2}},
                    TLocationCase{"flag", 0, 13, kBus, 0, {0, 5, 0x21, 2}},
                    TLocationCase{"flag button", 1, 13, kBus, 0, {0, 5, 0x21, 2}},
                    TLocationCase{"ram value", 0, 0x120, kBus, 1, {0, 100, 0x120, 2}},
                    TLocationCase{"ram value", 0, 0x120, kEcho, 1, {0, 0, 0x120, 2}},
                    TLocationCase{"static text", 0, 0x120, kBus, 0, {255, 5, 0, 2}},
                    TLocationCase{"ram value", 0, 0x10000, kBus, 0, {255, 5, 0, 2}},
                    TLocationCase{"flag", 0, 0x7FFFF, kBus, 0, {255, 5, 0, 2}}));

}  // namespace
}  // namespace orvane
