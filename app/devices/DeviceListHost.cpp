/*
 * Implements the list-file reader's callbacks by sending questions and errors to the program's
 * message boxes, logs and positions to the progress window, and list-file lookups and changes to
 * the global device list.
 */
#include "devices/DeviceListHost.h"

#include "devices/GlobalDeviceListFile.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressSink.h"

namespace orvane {

QString TDeviceListHost::GlobalListFile(int busAddress) {
    // GlobalDeviceList's operator[] uses at(), so an address outside 0-256 throws
    // std::out_of_range.
    return GlobalDeviceList()[busAddress].ListFile;
}

bool TDeviceListHost::Confirm(const QString& text) {
    return ConfirmYesNo(text);
}

void TDeviceListHost::ShowError(const QString& text) {
    ShowErrorModal(text);
}

void TDeviceListHost::AddProgressLog(const QString& text) {
    Progress().AddLog(text);
}

void TDeviceListHost::SetProgress(int percent) {
    Progress().SetPosition(percent);
}

void TDeviceListHost::GlobalDeviceListChanged() {
    // The flag is set first because SaveGlobalDeviceList writes nothing while it is clear.
    GlobalDeviceList().GlobalDeviceListChanged = true;
    SaveGlobalDeviceList(*this);
}

}  // namespace orvane
