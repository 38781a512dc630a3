/*
 * Adapts the main window to the start-up's host interface. Each login, project-list and life-cycle
 * call is forwarded to TMainForm, its program, screen, project list or window helpers. The host
 * keeps no state of its own beyond the reference to the form, so every answer reflects the form at
 * the moment of the call. Query calls read versions, placement, monitor area, modified flag and
 * chart state. The closing steps (storing log settings, closing sub-windows, stopping
 * communication, closing the window, releasing the bus library) are separate calls, so the caller
 * sets their order.
 */
#include "ui/MainFormStartUpHost.h"

#include "bus/DebugForm.h"
#include "bus/MonitorForm.h"
#include "devices/AddressResolution.h"
#include "devices/GlobalDeviceListFile.h"
#include "project/ColorNames.h"
#include "project/ProjectList.h"
#include "project/StartUpLogo.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"
#include "ui/MainFormWindows.h"
#include "logging/ChartForm.h"
#include "ui/MessageForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace orvane {

void TMainFormStartUpHost::ResetChecksumChecks() {
    // Only the first ksBusAddrInternal entries of the device list are reset. Entries at or beyond
    // that index keep their ChecksumChecked flag.
    for (int n = 0; n < ksBusAddrInternal; ++n)
        form_.program_->Devices().DeviceList()[n].ChecksumChecked = false;
}

void TMainFormStartUpHost::LoadDeviceListParams(const QString& reason) {
    // Forwards to the free function of the same name with the program's device lists, passing the
    // reason text through unchanged.
    orvane::LoadDeviceListParams(form_.program_->Devices(), reason);
}

void TMainFormStartUpHost::UpdateToolBars() {
    form_.UpdateToolBars();
}

void TMainFormStartUpHost::UpdateEditorMode() {
    form_.UpdateEditorMode();
}

bool TMainFormStartUpHost::MessageBoxShowing() const {
    // The result is true only when the message box object is a TMessageForm and is showing. A
    // message box of any other type reports false.
    auto* box = dynamic_cast<TMessageForm*>(&MessageBoxes());
    return box != nullptr && box->IsShowing();
}

void TMainFormStartUpHost::ScrollToOrigin() {
    form_.ScrollToOrigin();
}

void TMainFormStartUpHost::FillProjectSelector(const QStringList& texts, int selectedIndex) {
    form_.FillSelector(texts, selectedIndex);
}

void TMainFormStartUpHost::RestartProjectLoadTimer() {
    // QTimer::start on a running timer restarts it, so repeated calls push the project load
    // further back.
    form_.LoadProjectTimer_->start();
}

void TMainFormStartUpHost::SaveGlobalDeviceList() {
    orvane::SaveGlobalDeviceList(form_.program_->Devices());
}

void TMainFormStartUpHost::ApplyLeft(int left) {
    // Only the horizontal position changes; the current y is kept.
    form_.move(left, form_.y());
}

QString TMainFormStartUpHost::ProgramVersion() const {
    return QApplication::applicationVersion();
}

QString TMainFormStartUpHost::BusLibraryVersion() const {
    // Reports the version of the bus library held by the session, not the program's own version.
    return form_.program_->Session().Library().phcVersion();
}

void TMainFormStartUpHost::SetVersionLabel(const QString& text) {
    form_.versionLabel_->setText(text);
}

// The show sequence (again after a change of language) starts with empty histories.
void TMainFormStartUpHost::CreateUndoManager() {
    // When no editing object exists yet, nothing happens. Otherwise the existing undo history is
    // emptied rather than replaced.
    if (form_.editing_)
        form_.editing_->Undo().DeleteAllGroups();
}

void TMainFormStartUpHost::ResetDeviceTables() {
    // The device tables are reset by reloading the program's settings.
    form_.program_->LoadSettings();
}

void TMainFormStartUpHost::ApplyLanguage(const QString& languageName) {
    form_.languages_->SelectLanguage(languageName);
}

// The user's logo beside the open project, else in the resources folder; recoloured
// into the background.
void TMainFormStartUpHost::LoadLogo() {
    TStartUp& life = *form_.startUp_;
    const QString file = LogoFileName(life.User.UserLevel, life.LoadedProject.ParentDir,
                                      life.Folders().ResourcesDir);
    // An empty file name gives a null image without touching the disk. A file that fails to load
    // is also null, and both cases clear the logo instead of recolouring.
    const QImage picture = file.isEmpty() ? QImage() : QImage(file);
    form_.screen_->SetLogo(picture.isNull() ? QImage()
                                            : RecolourLogo(picture, life.Settings.FormColor,
                                                           life.Settings.LogoColorOffset));
}

void TMainFormStartUpHost::SetApplicationTitle(const QString& title) {
    // The window title takes only the first line of the text, trimmed, while the icon text keeps
    // all of it. For example, "A \nB" gives the title "A" and the icon text "A \nB".
    form_.setWindowTitle(title.section(QLatin1Char('\n'), 0, 0).trimmed());
    form_.setWindowIconText(title);
}

TWindowPlacement TMainFormStartUpHost::CurrentPlacement() const {
    const QRect frame = form_.geometry();
    // Minimised is tested before maximised. The encoding is 1 for minimised, 2 for maximised and 0
    // for normal.
    const int state = form_.isMinimized() ? 1 : form_.isMaximized() ? 2 : 0;
    return {frame.x(), frame.y(), frame.width(), frame.height(), state};
}

QRect TMainFormStartUpHost::MonitorOf(const TWindowPlacement& placement) const {
    // The monitor is chosen by the window's top-left corner. When that point lies on no screen,
    // the primary screen is used; with no screen at all, a 1920×1080 area at the origin is
    // assumed. The available geometry leaves out areas such as taskbars.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(placement.Left, placement.Top));
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

void TMainFormStartUpHost::ApplyPlacement(const TWindowPlacement& placement) {
    // The geometry is set first, so the normal bounds are in place before any maximising. Only
    // state 2 is applied, so a stored minimised state (1) comes back as a normal window.
    form_.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    if (placement.State == 2)
        form_.setWindowState(Qt::WindowMaximized);
}

void TMainFormStartUpHost::ClearProject() {
    form_.projects_->ClearProject();
    // The repaint follows the clear so that the screen shows no elements of the closed project.
    form_.RepaintObjects();
}

QStringList TMainFormStartUpHost::PortNames() {
    TSearchDevice& search = form_.searchForm_->Search();
    // The port list is refreshed before it is read. When it holds only the "no ports found" entry,
    // an empty list is returned instead of that entry's text.
    search.GetAvailablePorts();
    QStringList names;
    if (!search.Ports().ShowsNoPortsFound())
        for (const TPortItem& item : search.Ports().Items())
            names.append(item.Text);
    return names;
}

void TMainFormStartUpHost::SetSessionDeviceAddress(int address) {
    form_.program_->Comm().SetDeviceAddr = address;
}

void TMainFormStartUpHost::TranslateMainWindow() {
    form_.TranslateMainWindow();
}

void TMainFormStartUpHost::ApplyLook(const TIniSettings& settings) {
    // The current look is copied first, so fields not set here keep their values. DrawnColor
    // resolves the stored form colour against the window's palette, and UpdateCommands follows
    // because the look affects the command states.
    TProjectScreen::TLook look = form_.screen_->Look();
    look.FormColor = DrawnColor(settings.FormColor, form_.palette());
    look.ShowGrid = settings.ShowGrid;
    look.GridSize = settings.GridSize;
    form_.screen_->SetLook(look);
    form_.UpdateCommands();
}

void TMainFormStartUpHost::StartDeviceSearch() {
    // The target address goes back to the default before the search. The tool bars are updated to
    // show it, and the search window is shown before the search starts.
    form_.program_->Comm().SetDeviceAddr = TSelectableDeviceAddress::kDefaultAddress;
    form_.UpdateToolBars();
    form_.searchForm_->ShowWindow();
    form_.searchForm_->Search().StartStop(true);
}

QStringList TMainFormStartUpHost::DeviceListFileParentDirs() const {
    QStringList folders;
    TDeviceTable& devices = form_.program_->Devices().DeviceList();
    // This scans kDeviceCount entries and keeps each found list file's folder once, in device
    // order. For example, three devices with files in two folders give two entries.
    for (int n = 0; n < kDeviceCount; ++n)
        if (devices[n].MyListFile.Found && !folders.contains(devices[n].MyListFile.MyFile.ParentDir))
            folders.append(devices[n].MyListFile.MyFile.ParentDir);
    return folders;
}

bool TMainFormStartUpHost::ProjectModified() const {
    return form_.projects_->Modified();
}

bool TMainFormStartUpHost::SaveProject() {
    return form_.projects_->SaveProject();
}

bool TMainFormStartUpHost::ChartWindowVisible() const {
    return form_.windows_->ChartVisible();
}

void TMainFormStartUpHost::ShowChartWindow() {
    form_.windows_->ShowChart();
}

void TMainFormStartUpHost::MaximizeChartWindow() {
    form_.windows_->Chart().showMaximized();
}

bool TMainFormStartUpHost::LoggingOn() const {
    return form_.windows_->LoggingOn();
}

bool TMainFormStartUpHost::FastGraphicUpdateOn() const {
    return form_.Cycle().FastGraphicUpdate();
}

// The log settings go into the open project, fast graphic update with them, so that a
// restarted program continues as this one ran.
void TMainFormStartUpHost::StoreLogSettings() {
    form_.projects_->Host().LogSettings().AutoRestartFastGraphicUpdate = form_.Cycle().FastGraphicUpdate();
    // The reason text marks the close-query path as the caller of the store.
    form_.windows_->StoreLogSettings(QStringLiteral("TMainForm.FormCloseQuery"));
}

TChartWindowState TMainFormStartUpHost::CloseSubWindows() {
    form_.debugForm_->close();
    form_.monitor_->close();
    const QWidget& chart = form_.windows_->Chart();
    // The chart's state is read before it is closed, because afterwards isVisible is false. It
    // uses the same 0/1/2 encoding as CurrentPlacement.
    const TChartWindowState state{chart.isVisible(), chart.isMinimized() ? 1 : chart.isMaximized() ? 2 : 0};
    form_.windows_->Chart().close();
    return state;
}

void TMainFormStartUpHost::StopCommunication() {
    form_.program_->Session().StopCommunication();
}

bool TMainFormStartUpHost::MainWindowMinimised() const {
    return form_.isMinimized();
}

bool TMainFormStartUpHost::CloseMainWindow() {
    // Returns QWidget::close's result, which is false when the close event is ignored.
    return form_.close();
}

void TMainFormStartUpHost::ReleaseBusLibrary() {
    // The bus library is released through the form's Exit.
    form_.Exit();
}

}  // namespace orvane
