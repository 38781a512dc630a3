// A project host without windows: the project's data as plain members and elements that
// are bare watch models, filed into the active or passive list by their type. Tests and
// orvane-cli use it; the main window implements the host itself.
#pragma once

#include "project/ProjectHost.h"

#include <functional>
#include <memory>
#include <vector>

namespace orvane {

// Implements every host accessor over public members, so a caller sets up project state by
// assigning them directly. The overrides for chart reading, the chart-changed flag and moving
// passive elements do nothing.
class TStandaloneProjectHost : public TProjectHost {
public:
    TStandaloneProjectHost() = default;
    // Active and Passive point into owned_, which a copy could not share consistently.
    TStandaloneProjectHost(const TStandaloneProjectHost&) = delete;
    TStandaloneProjectHost& operator=(const TStandaloneProjectHost&) = delete;

    TDeviceTable Devices;
    TMatrixTable Matrix{};
    TLogSettings Log;
    TChartSettings Chart;
    THistorySettings HistorySettings;
    TValueDescriptionLists SharedLists;
    TWatchList Active, Passive;
    TSetData Work;
    // Read back through ProjectLevel and ProjectID, and set together by SetProjectLevelAndID.
    int Level = 0, ID = 0;
    QString ScreenResolution = QStringLiteral("1600x1200");
    QString Version = QStringLiteral("1.0.0.0");
    // Compared with Level in CheckProjectLevel.
    int User = 0;
    bool Editor = false;
    int Protocol = 1;
    int SettableAddress = 100;
    TMainPlacement Placement;
    // Returned by LogIntervalLimit; above 1, reading the log settings locks interval logging,
    // which sets IntervalLocked.
    int IntervalLimit = 0;
    bool IntervalLocked = false;
    // Set by SetModified and by the reference host's change callback, cleared by ClearModified.
    bool Modified = false;
    int Ppi = 96;
    // The global device list's correction; none by default.
    std::function<void(int busAddress, QString& name, QString& listFile)> GlobalListCorrection;
    // Called by EnableUsedDevices when set; while empty, enabling does nothing.
    std::function<void()> UsedDevicesEnabler;

    // Removes every element and resets the work record.
    void ClearElements();

    TDeviceTable& DeviceList() override { return Devices; }
    TMatrixTable& MatrixList() override { return Matrix; }
    TLogSettings& LogSettings() override { return Log; }
    TChartSettings& ChartSettings() override { return Chart; }
    THistorySettings& History() override { return HistorySettings; }
    TValueDescriptionLists& ValueDescriptionList() override { return SharedLists; }
    TWatchList& ActiveElements() override { return Active; }
    TWatchList& PassiveElements() override { return Passive; }
    TSetData& WorkRecord() override { return Work; }
    int ProjectLevel() const override { return Level; }
    int ProjectID() const override { return ID; }
    void SetProjectLevelAndID(int projectLevel, int projectId) override;
    QString Resolution() const override { return ScreenResolution; }
    void SetResolution(const QString& resolution) override { ScreenResolution = resolution; }
    QString SoftwareVersion() const override { return Version; }
    int UserLevel() const override { return User; }
    bool EditorMode() const override { return Editor; }
    bool CheckProjectLevel() override;
    int SessionProtocol() const override { return Protocol; }
    // Returns the protocol just stored.
    int SetSessionProtocol(int protocol) override { return Protocol = protocol; }
    int SessionSettableDeviceAddress() const override { return SettableAddress; }
    void SetSessionSettableDeviceAddress(int address) override { SettableAddress = address; }
    TMainPlacement MainPlacement() const override { return Placement; }
    void ApplyMainPlacement(const TMainPlacement& placement) override { Placement = placement; }
    int LogIntervalLimit() const override { return IntervalLimit; }
    void LockIntervalLogging() override { IntervalLocked = true; }
    void ChartSettingsRead() override {}
    void ClearChartChangedFlag() override {}
    void ClearModified() override { Modified = false; }
    void SetModified() override { Modified = true; }
    void CorrectDeviceFromGlobalList(int busAddress, QString& deviceName, QString& listFile) override;
    void EnableUsedDevices() override;
    bool CreateElement(TSetData record) override;
    void MovePassiveElementsBehind() override {}
    int PixelsPerInch() const override { return Ppi; }
    TReferenceHost ReferenceHost() override;

private:
    // Owns each created watch model; the pointers in Active and Passive stay valid until
    // ClearElements or destruction.
    std::vector<std::unique_ptr<TWatchModel>> owned_;
};

}  // namespace orvane
