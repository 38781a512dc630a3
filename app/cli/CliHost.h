// The program's session without windows for the bus commands of orvane-cli: its messages
// as lines on standard error, and the main window's part left empty.
#pragma once

#include "bus/ProgramSession.h"
#include "bus/SearchDevice.h"
#include "platform/MessageBoxes.h"

#include <ostream>

namespace orvane::cli {

// The program's messages as lines on standard error; a question is never answered, so
// nothing is confirmed that the program would have asked about.
class TStderrMessageBoxes : public TMessageBoxes {
public:
    explicit TStderrMessageBoxes(std::ostream& err) : err_(err) {}
    void ShowMessage(const QString& text, int, int) override { Write(text); }
    int ShowMessageModal(const QString& text, int, int) override {
        Write(text);
        return mrBoxBusy;
    }
    int ShowMessageCustom(const QString& text, int, int, const QString&) override {
        Write(text);
        return mrBoxBusy;
    }

private:
    void Write(const QString& text) {
        err_ << "orvane-cli: " << text.simplified().toStdString() << '\n';
    }
    std::ostream& err_;
};

class TInstalledMessageBoxes {
public:
    explicit TInstalledMessageBoxes(TMessageBoxes* boxes) : previous_(SetMessageBoxes(boxes)) {}
    ~TInstalledMessageBoxes() { SetMessageBoxes(previous_); }
    TInstalledMessageBoxes(const TInstalledMessageBoxes&) = delete;
    TInstalledMessageBoxes& operator=(const TInstalledMessageBoxes&) = delete;

private:
    TMessageBoxes* previous_;
};

// The main window's part of a session without windows: no watches, no project, no
// status bar; the search window is never on screen.
class TCliBusHost : public TBusSessionHost, public TProgramHooks, public TSearchDeviceView {
public:
    void Attach(TProgramSession* program, TSearchDevice* search) {
        program_ = program;
        search_ = search;
    }

    // TBusSessionHost
    void RefreshWatchList() override {}
    void ResetWatchCommunicationState() override {}
    void SetUpdateTimerEnabled(bool) override {}
    void SetStartStopEnabled(bool) override {}
    void ShowStatusPanels(const TStatusPanels&) override {}
    void SetStatusHint(const QString&) override {}
    void RedrawIndicator(const TStatusIndicatorView&) override {}
    void LeaveChartExternalLogMode() override {}
    void RefreshLoggingIcons() override {}
    bool LogFileWriting() override { return false; }
    void RunScheduledLoggingCheck() override {}
    bool WorkingOnProject() override { return false; }
    bool EditorMode() override { return false; }
    bool MemoryReadoutOpen() override { return false; }
    void RestartProgram(const QString&) override {}
    void ShowStatisticsNews(const TBusStatisticsNews&) override {}
    void DevicesDiscoveredOrLost() override {}
    bool CheckAllDevices() override { return program_ == nullptr || program_->CheckAllDevices(); }
    void ReloadAddresses(const QString& reason) override {
        if (program_ != nullptr)
            program_->ReloadSelectableAddresses(reason);
    }

    // TProgramHooks
    void Fill_DLL_Requests() override {}
    void GetProjectFiles() override {}
    void UpdateToolBars() override {}
    void ProjectModified() override {}
    void ApplyComSets(const QString& comSets) override {
        if (search_ != nullptr)
            search_->ApplyComSets(comSets);
    }
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString&) override { return {}; }
    void WriteProjectSettings() override {}
    void RedrawWatch(const TWatchModel&) override {}
    void UpdateWatches() override {}

    // TSearchDeviceView
    bool Showing() override { return true; }
    void ShowWindow() override {}
    void CloseWindow() override {}
    void SearchChanged() override {}

private:
    TProgramSession* program_ = nullptr;
    TSearchDevice* search_ = nullptr;
};

}  // namespace orvane::cli
