// The main window as the start-up sees it: each life-cycle step that needs the window
// (placement, selector, language, logo, sub-windows) is forwarded to TMainForm. Windows
// that come later (undo) answer with their resting state.
#pragma once

#include "project/StartUp.h"

namespace orvane {

class TMainForm;

// Holds only a reference to the form, which it does not own, so the form must outlive this host.
class TMainFormStartUpHost : public TMainWindowHost {
public:
    explicit TMainFormStartUpHost(TMainForm& form) : form_(form) {}

    // TLoginHost
    void ResetChecksumChecks() override;
    // Steps of the interface that need no work for this window are empty overrides here and below.
    // They accept the call and do nothing.
    void ShowServiceTools() override {}
    void LoadDeviceListParams(const QString& reason) override;
    void UpdateToolBars() override;
    void UpdateEditorMode() override;

    // TProjectListHost
    bool MessageBoxShowing() const override;
    void ScrollToOrigin() override;
    void FillProjectSelector(const QStringList& texts, int selectedIndex) override;
    void RestartProjectLoadTimer() override;
    void SaveGlobalDeviceList() override;

    // TMainWindowHost
    void ApplyLeft(int left) override;
    QString ProgramVersion() const override;
    QString BusLibraryVersion() const override;
    void SetVersionLabel(const QString& text) override;
    // Clipboard registration and the creation or freeing of long-lived objects are left empty.
    // Whatever the form does for them happens outside these calls.
    void RegisterClipboardFormat() override {}
    void CreateLongLivedObjects() override {}
    void ResetDeviceTables() override;
    void CreateUndoManager() override;
    void ApplyLanguage(const QString& languageName) override;
    void GetLanguageFiles() override {}
    void LoadLogo() override;
    // Repainting reloads and recolours the logo file, so a changed form colour, user level or
    // project folder takes effect.
    void RepaintLogo() override { LoadLogo(); }
    void ResetEditing() override {}
    void AttachMenuAndStatusPanel() override {}
    void SetApplicationTitle(const QString& title) override;
    TWindowPlacement CurrentPlacement() const override;
    QRect MonitorOf(const TWindowPlacement& placement) const override;
    // Only state 2 (maximised) is restored; other states give a normal window at the given bounds.
    void ApplyPlacement(const TWindowPlacement& placement) override;
    void ClearProject() override;
    QStringList PortNames() override;
    void SetSessionDeviceAddress(int address) override;
    void TranslateMainWindow() override;
    void ApplyLook(const TIniSettings& settings) override;
    void StartDeviceSearch() override;
    QStringList DeviceListFileParentDirs() const override;
    bool ChartWindowVisible() const override;
    void ShowChartWindow() override;
    void MaximizeChartWindow() override;
    bool LoggingOn() const override;
    bool FastGraphicUpdateOn() const override;
    void StoreLogSettings() override;
    bool ProjectModified() const override;
    bool SaveProject() override;
    // Closes the debug, monitor and chart windows, returning the chart's visibility and state as
    // they were just before it closed.
    TChartWindowState CloseSubWindows() override;
    void StopCommunication() override;
    bool MainWindowMinimised() const override;
    void FreeLongLivedObjects() override {}
    bool CloseMainWindow() override;
    void ReleaseBusLibrary() override;

private:
    // A reference, so the host cannot be reseated to another form.
    TMainForm& form_;
};

}  // namespace orvane
