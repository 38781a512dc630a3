// Finding, checking and loading the list file of the firmware running at a bus address.
#pragma once

#include "devices/DeviceTable.h"

#include <QString>
#include <cstdint>

namespace orvane {

// What the reader needs from the program: the bus session, the device lists, the
// progress window and the message box.
class TListFileHost {
public:
    virtual ~TListFileHost() = default;
    virtual std::uint32_t DeviceChecksum(int busAddress) = 0;  // 0: unknown device
    virtual int Protocol() = 0;                                // 0: point-to-point
    virtual bool EditorMode() = 0;
    virtual QString ProgramDir() = 0;
    virtual QString GlobalListFile(int busAddress) = 0;  // list file in the global device list
    virtual void StopCommunication() = 0;
    virtual bool Confirm(const QString& text) = 0;  // Yes/No
    virtual void ShowError(const QString& text) = 0;
    virtual void AddProgressLog(const QString& text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void GlobalDeviceListChanged() = 0;  // a write size changed: save the device list
};

// Finds a file (SearchFile) and reads the checksum it states.
TListFile GetListFileCheckSum(const QString& fileName, const QString& programDir);

// Reads a list file into a device entry: geometry, symbol tables, the file as MyListFile
// and its date. False (and an explanation) when the file cannot be read.
bool ReadListFile(const QString& path, TDeviceRecord& device, bool* rlTagsSeen = nullptr,
                  QString* error = nullptr);

// Finds, checks and loads the list file for the device at `busAddress` (0-256) into
// the table. True when the symbol tables were rebuilt. `callerTag` names the caller in
// the debug trace.
bool LoadListFile(TDeviceTable& devices, int busAddress, const QString& callerTag,
                  TListFileHost& host);

}  // namespace orvane
