// One entry of the device table: a device on the bus, its list file, its memory geometry
// and the symbol tables read from the list file.
#pragma once

#include "platform/FileSearch.h"
#include "platform/NumberFormat.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvane {

// A candidate list file and the checksum it states.
struct TListFile {
    TMyFile MyFile;
    bool Found = false;  // found and holding a checksum line
    std::uint32_t ListFileChecksum = 0;
    TDateTime LastModified = 0;
    bool DebugFile = false;  // taken from the device lists, not found by the firmware checksum
};

struct TDeviceRecord {
    bool ProjectActive = false;
    QString DeviceListPath;
    QString DeviceName;
    QString ListFile;
    bool AllowMemUnlock = false;
    bool DetectedRlPCAddress = false;
    bool SettableAsDevAddr = false;
    TDateTime ListFileDate = 0;
    bool ChecksumChecked = false;
    std::uint32_t ListfileCheckedChecksum = 0;
    std::uint32_t DeviceCheckedChecksum = 0;
    TListFile MyListFile;
    std::int32_t OV_E2Size = -1;
    std::int32_t E2promRamTableBegin = -1;
    std::int32_t E2promRamTableEnd = -1;
    std::int32_t E2promXRamTableBegin = -1;
    std::int32_t E2promXRamTableEnd = -1;
    std::int32_t E2promXRamTableOffset = -1;
    std::int32_t NVS_Flash_size = -1;
    std::int32_t NVS_Flash_Sector_size = -1;
    std::int32_t NVS_Errorlog_Section_begin = -1;
    std::int32_t NVS_Errorlog_Section_size = -1;
    std::int32_t NVS_Errorlog_Record_size = -1;
    std::int32_t NVS_Datalog_Section_begin = -1;
    std::int32_t NVS_Datalog_Section_size = -1;
    std::int32_t NVS_Datalog_Record_size = -1;
    std::int32_t NVS_Datalog_Logdata_Block_size = -1;
    QStringList RamList;     // "DATA Label:" symbols, NAME=VALUE
    QStringList E2PromList;  // "Symb.Const:" symbols
    QStringList BitList;     // "BIT addr:" symbols
    std::int32_t writeRamSize = 1;
    std::int32_t writeEepromSize = 1;
    std::int32_t writeXRamSize = 1;
    std::int32_t WriteXEepromSize = 1;
    bool CMDFrameSupport_ResetLockout = false;
    bool CMDFrameSupport_GoToIdle = false;
    bool CMDFrameSupport_FWUpdateEnable = false;
    bool CMDFrameSupport_MasterDisable = false;
    bool CMDFrameSupport_TestMode = false;
    bool CMDFrameSupport_ClearHistory = false;
    bool CMDFrameSupport_RestoreDefault = false;
    bool CMDFrameSupport_Reboot = false;
};

}  // namespace orvane
