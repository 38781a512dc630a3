// "Ok" of the watch editor against a recording host: opening a watch and pressing "Ok"
// changes nothing for every type; the device, the test-mode bit and "Default" keep
// what the form does not own; a new watch is created in one undo group.
#include "watches/WatchElements.h"
#include "watches/WatchFormActions.h"
#include "watches/WatchFormOk.h"
#include "watches/WatchFormPages.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Host that logs each write as one text line, so a test can compare the exact order and arguments,
// and that holds one element whose record every create or update overwrites.
class TRecordingHost : public TWatchFormHost {
public:
    TWatchModel Element;
    TValueDescriptionLists Lists;
    // One entry per host write, "create <group>" or "update <group> <changed fields>"; an empty
    // list after Ok means the form wrote nothing.
    QStringList Calls;
    TSetData Created;

    // Fixed at 41; the tests expect every write in group 42, so Ok writes in the group after the
    // last one.
    int LastUndoGroup() override { return 41; }
    TWatchModel* EditedElement() override { return &Element; }
    // Keeps the record in Created for later checks and also puts it into Element, so the returned
    // element already carries the new data.
    TWatchModel* CreateObject(const TSetData& record, int undoGroup) override {
        Calls << QStringLiteral("create %1").arg(undoGroup);
        Created = record;
        Element.DataRecord = record;
        return &Element;
    }
    // The element argument and the trailing record are ignored; the new record always lands in
    // Element and the update always reports success.
    bool UpdateObject(TWatchModel&, const TSetData& record, int undoGroup, const QString& changed,
                      const TSetData&) override {
        Calls << QStringLiteral("update %1 %2").arg(undoGroup).arg(changed);
        Element.DataRecord = record;
        return true;
    }
    TValueDescriptionLists& SharedLists() override { return Lists; }
};

// A watch as the editor saves it: its type's forced values applied.
TSetData SavedWatch(const QString& type) {
    TSetData record;
    record.WatchType = type;
    record.Reference = "T_SUPPLY";
    record.Description = "Supply [°C] :";
    record.WatchID = 12;
    record.BusAddress = 1;
    record.Address = 0x120;
    record.Left = 40;
    record.Top = 60;
    record.FormulaOutput = "(x/2)-10  temperature";
    record.OutputXRef = "T_SUPPLY   id = 12";
    record.OutputXResult = "Buffer";
    record.OutputXByteNr = 1;
    record.LimitMin = -10;
    record.Increment = 0.5;
    record.TestModeOutputBitNr = 0;
    record.GeneralValueDescriptionList->ValueList = QStringList{"0=Off", "1=On"};
    if (type == "shape" || type == "gauge")
        record.Pen.Width = 3;
    // Applied last, so the record already holds what its type forces and opening it and pressing
    // Ok has nothing to correct.
    ApplyForcedValues(record);
    return record;
}

// Context for an existing watch in the maker's domain; echo switches the device list to the
// echo-protocol form checked at the end of the device test.
TWatchFormContext Context(const TDeviceTable& devices, bool echo = false) {
    TWatchFormContext context;
    context.Devices = &devices;
    context.EchoProtocol = echo;
    context.MakersDomain = true;
    context.ExistingElement = true;
    return context;
}

TEST(WatchFormOkTest, OpenAndOkChangesNothingForEveryType) {
    TDeviceTable devices;
    devices[1].DeviceName = "Boiler";
    devices[1].ProjectActive = true;
    // Each type gets a fresh host, so calls logged for one type cannot leak into the next type's
    // check.
    for (const QString& item : WatchTypeItems()) {
        const QString type = item.toLower();
        TRecordingHost host;
        host.Element.DataRecord = SavedWatch(type);
        TSetData work;
        // Ok receives both the opened form state and this work record, which GetRecord fills from
        // the element before the form opens.
        GetRecord(host.Element, work);
        const TWatchFormState state = OpenWatchForm(work, Context(devices));
        const TWatchFormOk ok = OkWatchForm(state, work, host);
        // On failure the message names the type, the writes the host saw and the failing check
        // section, if any.
        EXPECT_EQ(ok.Outcome, TWatchFormOutcome::Unchanged)
            << type.toStdString() << ": " << host.Calls.join(";").toStdString()
            << (ok.Failure ? ok.Failure->Section.toStdString() : "");
    }
}

TEST(WatchFormOkTest, KeepsWhatTheFormDoesNotShow) {
    // Address 7, 256 and 0 with test bits 0, 300, -2 and 256 cover values the form cannot show; a
    // description edit must save without touching them.
    TDeviceTable devices;  // no device named: address 7 is unlisted
    struct TCase {
        bool echo;
        std::uint32_t busAddress;
        int testBit;
    } const cases[] = {{false, 7, 0}, {true, 7, 300}, {false, 256, -2}, {true, 0, 256}};
    for (const TCase& c : cases) {
        TRecordingHost host;
        host.Element.DataRecord = SavedWatch("ram value");
        host.Element.DataRecord.BusAddress = c.busAddress;
        host.Element.DataRecord.TestModeOutputBitNr = c.testBit;
        TSetData work;
        GetRecord(host.Element, work);
        TWatchFormState state = OpenWatchForm(work, Context(devices, c.echo));
        // The test-bit field is shown only for 1 to 256: 256 shows, while 0, 300 and -2 stay
        // hidden.
        EXPECT_EQ(state.TestBit.Shown(), c.testBit >= 1 && c.testBit <= 256);
        state.Record.Description = "Changed [°C] :";
        ASSERT_EQ(OkWatchForm(state, work, host).Outcome, TWatchFormOutcome::Saved);
        // Only the description is reported as changed, even though the device and test bit could
        // not be shown.
        EXPECT_EQ(host.Calls, QStringList({"update 42 description, "})) << c.busAddress;
        EXPECT_EQ(host.Element.DataRecord.BusAddress, c.busAddress);
        EXPECT_EQ(host.Element.DataRecord.TestModeOutputBitNr, c.testBit);
    }
}

TEST(WatchFormOkTest, ChoosingAnotherDeviceMovesTheWatch) {
    TDeviceTable devices;
    devices[1].DeviceName = "Boiler";
    devices[1].ProjectActive = true;
    // Device 2 has a name but is not project-active, so the offered list holds only device 1 and
    // the internal variables at 256.
    devices[2].DeviceName = "Hidden";  // not enabled: not offered
    TRecordingHost host;
    host.Element.DataRecord = SavedWatch("ram value");
    TSetData work;
    GetRecord(host.Element, work);
    TWatchFormState state = OpenWatchForm(work, Context(devices));
    // Entries read "<bus address>:<name>", and DeviceIndex is a position in this list, not an
    // address.
    EXPECT_EQ(state.DeviceEntries, QStringList({"1:Boiler", "256:Internal variables"}));
    EXPECT_EQ(state.DeviceIndex, 0);
    state.DeviceIndex = 1;
    ASSERT_TRUE(OkWatchForm(state, work, host).Closes());
    EXPECT_EQ(host.Element.DataRecord.BusAddress, 256u);
    // With the echo protocol and address 0, the list holds only "echo".
    EXPECT_EQ(DeviceEntries(devices, 0, true), QStringList({"echo"}));
}

TEST(WatchFormOkTest, FailuresNameTheirPageAndField) {
    TDeviceTable devices;
    TRecordingHost host;
    host.Element.DataRecord = SavedWatch("ram value");
    TSetData work;
    GetRecord(host.Element, work);
    TWatchFormState state = OpenWatchForm(work, Context(devices));
    // An increment of 0 fails the check, which names the Input page and the EditIncrement field.
    state.IncrementText = "0";
    TWatchFormOk ok = OkWatchForm(state, work, host);
    EXPECT_EQ(ok.Outcome, TWatchFormOutcome::CheckFailed);
    EXPECT_EQ(ok.Failure->Page, TWatchFormPage::Input);
    EXPECT_EQ(ok.Failure->Field, "EditIncrement");
    state.IncrementText = "1";
    // With a comma decimal the gray-out value passes the checks but fails to read, a separate
    // outcome from CheckFailed.
    state.GrayOutValueText = "1,5";
    ok = OkWatchForm(state, work, host);
    EXPECT_EQ(ok.Outcome, TWatchFormOutcome::ReadFailed);
    EXPECT_EQ(ok.Failure->Field, "EditGrayOutValue");
    // Neither failure reached the host: a failing check or read writes nothing.
    EXPECT_TRUE(host.Calls.isEmpty());
}

TEST(WatchFormOkTest, NewWatchIsCreatedInTheNextGroup) {
    TDeviceTable devices;
    devices[1].DeviceName = "Boiler";
    devices[1].ProjectActive = true;
    TRecordingHost host;
    TSetData work;
    work.WatchID = 5;
    TWatchFormContext context = Context(devices);
    // Without an existing element, Ok creates instead of updating.
    context.ExistingElement = false;
    TWatchFormState state = OpenWatchForm(work, context);
    state.Record.Reference = "LIMIT";
    // "inf" as minimum is stored as -32768, and reopening the record turns it back into "inf".
    state.LimitMinText = "inf";
    state.LimitMaxText = "90";
    state.DecText = "256";
    ASSERT_EQ(OkWatchForm(state, work, host).Outcome, TWatchFormOutcome::Saved);
    EXPECT_EQ(host.Calls, QStringList({"create 42"}));
    EXPECT_EQ(host.Created.LimitMin, -32768);
    EXPECT_EQ(host.Created.LimitMax, 90);
    EXPECT_EQ(host.Created.Address, 256u);
    // Bus address 1 comes from the first offered device, and the WatchID of 5 is carried over from
    // the work record.
    EXPECT_EQ(host.Created.BusAddress, 1u);
    EXPECT_EQ(host.Created.WatchID, 5);
    // Opening it again shows "inf".
    EXPECT_EQ(OpenWatchForm(host.Created, context).LimitMinText, "inf");
}

TEST(WatchFormOkTest, DefaultKeepsIdentityAndKind) {
    TValueDescriptionList defaults;
    TSetData work = SavedWatch("shape");
    // With true, the id and type survive and the reference resets to "Unknown"; with false, the
    // type also falls back to "ram value" while the id still stays 12.
    DefaultWatchForm(work, true, 0x00FFFF, defaults);
    EXPECT_EQ(work.WatchID, 12);
    EXPECT_EQ(work.WatchType, "shape");
    EXPECT_EQ(work.Reference, "Unknown");
    TSetData fresh = SavedWatch("gauge");
    DefaultWatchForm(fresh, false, 0x00FFFF, defaults);
    EXPECT_EQ(fresh.WatchType, "ram value");
    EXPECT_EQ(fresh.WatchID, 12);
}

TEST(WatchFormOkTest, SharedListTakesThePageOnOk) {
    TDeviceTable devices;
    TRecordingHost host;
    auto shared = std::make_shared<TValueDescriptionList>();
    shared->ID = 3;
    shared->Description = "Modes";
    shared->ValueList = {"0=Off"};
    // The shared list is registered under id 3, and the element links to that same object.
    host.Lists.UpdateGeneralValueDescriptionList(3, shared);
    host.Element.DataRecord = SavedWatch("ram value");
    host.Element.DataRecord.ValueDescriptionId = 3;
    host.Element.DataRecord.GeneralValueDescriptionList = TDescriptionListLink::Shared(shared);
    TSetData work;
    GetRecord(host.Element, work);
    TWatchFormContext context = Context(devices);
    context.SharedLists = &host.Lists;
    TWatchFormState state = OpenWatchForm(work, context);
    // Index 1 because entry 0 of the list chooser is the " - " entry.
    EXPECT_EQ(state.Names.ListIndex, 1);
    EXPECT_EQ(OkWatchForm(state, work, host).Outcome, TWatchFormOutcome::Unchanged);
    // SetNumbers turns "a=Off" and "b=Heat" into "0=Off" and "1=Heat".
    state.Names.ValueLines = SetNumbers({"a=Off", "b=Heat"});
    ASSERT_EQ(OkWatchForm(state, work, host).Outcome, TWatchFormOutcome::Saved);
    EXPECT_EQ(host.Calls.last(), "update 42 valuelist, ");
    // Ok writes the edited lines into the shared list object itself, keeps its id and reports the
    // change as "valuelist, ".
    EXPECT_EQ(shared->ValueList, QStringList({"0=Off", "1=Heat"}));
    EXPECT_EQ(shared->ID, 3);
}

}  // namespace
}  // namespace orvane
