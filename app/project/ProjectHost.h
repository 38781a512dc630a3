// What the project files need of the running program. The main window implements it:
// it owns the device and matrix tables, the element lists, the shared value description
// lists and the settings records, and it knows the user, the bus session, the screen
// and the chart window. TStandaloneProjectHost is a plain implementation without
// windows (tests, orvane-cli).
#pragma once

#include "devices/DeviceTable.h"
#include "project/ProjectRecords.h"
#include "watches/FormulaReferences.h"
#include "watches/SetData.h"
#include "watches/ValueDescriptionList.h"
#include "watches/WatchModel.h"

#include <QString>

namespace orvane {

class TProjectHost {
public:
    virtual ~TProjectHost() = default;

    // Data the main window owns.
    virtual TDeviceTable& DeviceList() = 0;
    virtual TMatrixTable& MatrixList() = 0;
    virtual TLogSettings& LogSettings() = 0;
    virtual TChartSettings& ChartSettings() = 0;
    virtual THistorySettings& History() = 0;
    virtual TValueDescriptionLists& ValueDescriptionList() = 0;
    virtual TWatchList& ActiveElements() = 0;
    virtual TWatchList& PassiveElements() = 0;
    // The scratch record the legacy reader fills line by line (the default watch after
    // the project was cleared).
    virtual TSetData& WorkRecord() = 0;

    // The open project's level and number.
    virtual int ProjectLevel() const = 0;
    virtual int ProjectID() const = 0;
    virtual void SetProjectLevelAndID(int projectLevel, int projectId) = 0;
    // The project's screen size text ("1600x1200"); setting it recomputes the screen.
    virtual QString Resolution() const = 0;
    virtual void SetResolution(const QString& resolution) = 0;
    virtual QString SoftwareVersion() const = 0;

    // The user and the project-level gate (which shows its own refusal).
    virtual int UserLevel() const = 0;
    virtual bool EditorMode() const = 0;
    virtual bool CheckProjectLevel() = 0;

    // The bus session: setting the protocol returns the value the session took.
    virtual int SessionProtocol() const = 0;
    virtual int SetSessionProtocol(int protocol) = 0;
    virtual int SessionSettableDeviceAddress() const = 0;
    virtual void SetSessionSettableDeviceAddress(int address) = 0;

    // The main window's placement: to store, and to apply from a legacy project.
    virtual TMainPlacement MainPlacement() const = 0;
    virtual void ApplyMainPlacement(const TMainPlacement& placement) = 0;

    // Logging: the smallest interval allowed, and locking the preferences' interval
    // check box on when that floor is in force.
    virtual int LogIntervalLimit() const = 0;
    virtual void LockIntervalLogging() = 0;

    // The chart window was cleared and takes the settings just read.
    virtual void ChartSettingsRead() = 0;
    virtual void ClearChartChangedFlag() = 0;
    virtual void ClearModified() = 0;
    virtual void SetModified() = 0;

    // The global device list: a project's device name and list file are corrected to
    // the global entry, or added to the global list when it has none.
    virtual void CorrectDeviceFromGlobalList(int busAddress, QString& deviceName,
                                             QString& listFile) = 0;
    // Gives every device that a watch uses a name and a list file.
    virtual void EnableUsedDevices() = 0;

    // Creates the element of a record (undo: none) and files it into the active or the
    // passive elements; false when no element can be made of it. A reader that is done
    // with its record moves it in.
    virtual bool CreateElement(TSetData record) = 0;
    virtual void MovePassiveElementsBehind() = 0;
    // Logical pixels per inch of the screen: font sizes become heights with it.
    virtual int PixelsPerInch() const = 0;
    // Where corrected watch references are reported while reading.
    virtual TReferenceHost ReferenceHost() = 0;
};

}  // namespace orvane
