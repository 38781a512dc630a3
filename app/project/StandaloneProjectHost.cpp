/*
 * Implements the windowless host. Elements are built as watch models owned by owned_ and
 * referenced from the Active or Passive list. Global-list correction and device enabling go to
 * optional callbacks. The reference host logs to the progress sink, marks the project modified and
 * shows errors in a message box.
 */
#include "project/StandaloneProjectHost.h"

#include "platform/MessageBoxes.h"
#include "platform/ProgressSink.h"
#include "watches/WatchTypes.h"

#include <algorithm>
#include <utility>

namespace orvane {

void TStandaloneProjectHost::ClearElements() {
    // The lists hold raw pointers into owned_, so they are cleared before or with it; clearing
    // owned_ alone would leave them dangling.
    Active.clear();
    Passive.clear();
    owned_.clear();
    Work = TSetData{};
}

void TStandaloneProjectHost::SetProjectLevelAndID(int projectLevel, int projectId) {
    Level = projectLevel;
    ID = projectId;
}

bool TStandaloneProjectHost::CheckProjectLevel() {
    // Negative levels count as 0: user level 0 passes project level -3 but not 2.
    return User >= std::max(Level, 0);
}

void TStandaloneProjectHost::CorrectDeviceFromGlobalList(int busAddress, QString& deviceName,
                                                         QString& listFile) {
    if (GlobalListCorrection)
        GlobalListCorrection(busAddress, deviceName, listFile);
}

void TStandaloneProjectHost::EnableUsedDevices() {
    if (UsedDevicesEnabler)
        UsedDevicesEnabler();
}

bool TStandaloneProjectHost::CreateElement(TSetData record) {
    // Most watches are active: their type is looked up once.
    const bool active = IsActiveWatchType(record.WatchType);
    // A type that is neither active nor a known element kind creates nothing and returns false.
    if (!active && ElementKindOf(record.WatchType) == TElementKind::None)
        return false;
    auto watch = std::make_unique<TWatchModel>(std::move(record));
    TSetData& stored = watch->DataRecord;
    if (stored.WatchID == -1)
        stored.WatchID = GenerateWatchID(Active, Passive);
    (active ? Active : Passive).append(watch.get());
    // The pointer appended above stays valid because moving the unique_ptr does not move the
    // model.
    owned_.push_back(std::move(watch));
    return true;
}

TReferenceHost TStandaloneProjectHost::ReferenceHost() {
    return {[](const QString& line) { Progress().AddLog(line); }, [this] { Modified = true; },
            [](const QString& text) { MessageBoxes().ShowMessage(text, mtError, mbOK); }};
}

}  // namespace orvane
