// The main window's "Save screenshot" (Alt+F3) and value export: what the project screen
// and the bus show, gathered for the capture and export of the logging subsystem.
#include "bus/SessionDeviceListHost.h"
#include "devices/DeviceTable.h"
#include "elements/WatchElement.h"
#include "logging/ProjectCapture.h"
#include "project/StartUpLogo.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"
#include "watches/DisplayUnits.h"

#include <QAction>
#include <QApplication>

namespace orvane {

namespace {

using C = TCommand;

// Collects what a capture draws: the canvas, the background colour, the info block and the logo.
// It is rebuilt on every call, so the time, the user and the device checksums are current.
TProjectCapture ProjectCaptureOf(TMainForm& form) {
    TProjectCapture capture;
    capture.Canvas = &form.Screen().Canvas();
    capture.Background = form.Screen().Look().FormColor;
    TInfoBlockInput& info = capture.Info;
    info.ProjectFile = form.Projects().ProjectFile;
    info.Now = QDateTime::currentDateTime();
    info.UserName = form.Life().User.UserName;
    info.UserLevel = form.Life().User.UserLevel;
    info.SoftwareVersion = QApplication::applicationVersion();
    info.LibraryVersion = form.Session().Library().phcVersion();
    const int pc = form.Session().Comm().mmpMYA;
    // Addresses 0 to 254 are scanned. The address read from mmpMYA is skipped, as is any address
    // whose checksum is 0.
    for (int address = 0; address < 255; ++address) {
        const std::uint32_t checksum = form.Program().Devices().DeviceChecksum(address);
        if (address != pc && checksum != 0)
            info.Devices.append({address, checksum});
    }
    // When no logo file name is returned, the capture gets a null QImage and no file load is
    // attempted.
    const QString logo = LogoFileName(info.UserLevel, QString(), form.Life().Folders().ResourcesDir);
    capture.Logo = logo.isEmpty() ? QImage() : QImage(logo);
    return capture;
}

// Gives one entry per device slot that has a name. The checksum is filled in only for addresses
// below ksBusAddrInternal; higher addresses get 0.
QList<TExportDevice> ExportDevicesOf(TMainForm& form) {
    QList<TExportDevice> devices;
    TSessionDeviceListHost& lists = form.Program().Devices();
    for (int address = 0; address < kDeviceCount; ++address) {
        const QString& name = lists.DeviceList()[address].DeviceName;
        if (!name.isEmpty())
            devices.append({name, address < ksBusAddrInternal ? lists.DeviceChecksum(address) : 0});
    }
    return devices;
}

// The caption the watch's label starts with: none in the vertical view, units converted,
// trailing blanks gone.
QString ShownCaption(const TSetData& record, const TDisplayUnits& units) {
    if (record.VerticalViewOfMultipleBytes)
        return {};
    QString caption = ConvertUnitTexts(record.Description, units);
    // For example, "Flow  " becomes "Flow".
    while (caption.endsWith(QLatin1Char(' ')))
        caption.chop(1);
    return caption;
}

// Only active models whose widget is a TKSWatch are exported. Each entry holds the description,
// the actual value, the label text and the shown caption.
QList<TExportWatch> ExportWatchesOf(TMainForm& form) {
    QList<TExportWatch> watches;
    for (TWatchModel* model : form.ActiveElements()) {
        const auto* watch = dynamic_cast<const TKSWatch*>(form.Elements().Widgets().Find(*model));
        if (watch == nullptr)
            continue;
        watches.append({model->DataRecord.Description, model->ActualValue, watch->Label1()->text(),
                        ShownCaption(model->DataRecord, form.Units())});
    }
    return watches;
}

}  // namespace

// Both handlers gather their data when triggered, so a screenshot or export reflects the screen at
// that moment.
void TMainFormWindows::ConnectCapture() {
    QObject::connect(&form_.Command(C::Screenshot), &QAction::triggered, &form_, [this] {
        ToolButtonCaptureClick(ProjectCaptureOf(form_), form_.Life().Folders().ScreenshotsDir);
    });
    QObject::connect(&form_.Command(C::ExportCsv), &QAction::triggered, &form_, [this] {
        ToolButtonExportXLSClick(ExportDevicesOf(form_), ExportWatchesOf(form_), form_.Life().Folders().ProgramDir);
    });
}

QImage TMainFormWindows::GetProjectBmp() {
    return orvane::GetProjectBmp(ProjectCaptureOf(form_));
}

}  // namespace orvane
