/*
 * Writes the files a PC program reads to learn about the simulated controllers. These are one
 * symbol listing per firmware checksum, named by that checksum, plus a global devicelist.ini and
 * one per product folder. A listing strings together label lines built from the station's layout,
 * its scenario symbols, its memory and log geometry and the firmware error table, and ends with a
 * processor checksum line. writeDeviceFiles drives everything. Each file is written to a temporary
 * file and then renamed into place.
 */
#include "list_file.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <system_error>

#include "live.h"
#include "log_history.h"

namespace orvane::sim {

namespace {

// Output longer than 159 characters is cut short by snprintf.
std::string format(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// "Label NAME DATA Label: 0x0100 ($0100)": the "($hhhh)" keeps the value through the
// program's cut at " ($".
std::string dataLabel(const std::string& name, unsigned address) {
    // Example: "T_ROOM" at 0x120 gives "Label T_ROOM DATA Label: 0x0120 ($0120)".
    return format("Label %s DATA Label: 0x%04X ($%04X)\n", name.c_str(), address, address);
}

std::string constLabel(const std::string& name, unsigned value) {
    return format("Label %s Symb.Const: 0x%04X ($%04X)\n", name.c_str(), value, value);
}

// Two blanks before a decimal value: the program drops two characters after "BIT addr:".
std::string bitLabel(const std::string& name, unsigned bit) {
    // Example: bit 5 gives "Label b_Pump BIT addr:  5".
    return format("Label %s BIT addr:  %u\n", name.c_str(), bit);
}

// Flash geometry in the eight-digit form that both the program and the record parser read.
std::string nvsLabel(const char* name, std::uint32_t value) {
    return format("Label %s NVS Label: 0x%08X\n", name, value);
}

// A RAM or XRAM variable, left out on a point-to-point line when that protocol's one-byte
// addresses cannot reach all of it.
std::string variableLabel(const StationSetup& station, const std::string& name, unsigned address,
                          unsigned width = 1) {
    constexpr unsigned kPointToPointReach = 0x100;
    // Example: a two-byte variable at 0xFF ends at 0x101 and is left out; one at 0xFE ends at
    // 0x100 and fits.
    if (station.pointToPoint && address + width > kPointToPointReach) {
        return {};
    }
    return dataLabel(name, address);
}

std::string liveSymbols(const StationSetup& station) {
    const unsigned live = station.config.layout.live;
    std::string text;
    // Only these two live names give value symbols; any other gives none.
    if (station.live == "boiler") {
        const std::pair<const char*, std::uint16_t> values[] = {
            {"T_FLOW", BoilerValues::flowTemperature},
            {"T_RETURN", BoilerValues::returnTemperature},
            {"T_DHW", BoilerValues::hotWaterTemperature},
            {"FLOW_RATE", BoilerValues::waterFlow},
            {"FAN_SPEED", BoilerValues::fanSpeed},
            {"WATER_PRESSURE", BoilerValues::pressure},
        };
        for (const auto& [name, offset] : values) {
            // Each boiler value is two bytes at its offset from the live block; MODULATION alone
            // is one byte.
            text += variableLabel(station, name, live + offset, 2);
        }
        text += variableLabel(station, "MODULATION", live + BoilerValues::modulation, 1);
    } else if (station.live == "room-unit") {
        text += variableLabel(station, "T_ROOM", live, 2);
    }
    return text;
}

std::string ramSymbols(const StationSetup& station) {
    const VariableLayout& layout = station.config.layout;
    std::string text;
    text += variableLabel(station, "S_VARIANT", layout.variant);
    // The point-to-point device knows no lock: nothing to announce the PC to.
    if (!station.listFileLacks.pcAddress && !station.pointToPoint) {
        // dataLabel rather than variableLabel, since the point-to-point case is already excluded.
        text += dataLabel("RL_PC_ADDR", layout.pcAddress);
    }
    text += variableLabel(station, "LockoutErrorNumber", layout.lockoutError);
    const char* clock[] = {"RtcSetUtcYear", "RtcSetUtcMonth",  "RtcSetUtcDom",
                           "RtcSetUtcHour", "RtcSetUtcMinute", "RtcSetUtcSecond"};
    for (unsigned i = 0; i < 6; ++i) {
        // The six clock variables lie in consecutive bytes from rtcYear.
        text += variableLabel(station, clock[i], layout.rtcYear + i);
    }
    text += variableLabel(station, "TestModeActive", layout.testModeActive);
    text += variableLabel(station, "TestModeSequenceErrors", layout.testModeMismatches);
    text += variableLabel(station, "DeviceGroup", layout.group, 2);
    text += liveSymbols(station);
    // XRAM: the test-mode outputs and the boiler matrix variable.
    if (!station.listFileLacks.testModeTag) {
        text += variableLabel(station, "RLTAG_TestModeInputData", layout.testModeTag);
    }
    text += variableLabel(station, "x_BoilerType", layout.boilerType);
    return text;
}

// begin equal to end means no XRAM mirror table. This gates both P_COMFORT_MODE and the XRAM table
// labels.
bool hasXramTable(const VariableLayout& layout) {
    return layout.xramTableBegin < layout.xramTableEnd;
}

std::string eepromSymbols(const StationSetup& station) {
    const ControllerConfig& config = station.config;
    const VariableLayout& layout = config.layout;
    std::string text;
    const char* parameters[] = {"P_BOILERTYPE", "P_CH_SETPOINT", "P_DHW_SETPOINT", "HALL_P_SEC",
                                "FR_MAX",       "FR_MIN",        "FR_IGN",         "TARGET_FREQ"};
    for (unsigned i = 0; i < 8; ++i) {
        // Eight consecutive parameter bytes from layout.parameters, in this order.
        text += constLabel(parameters[i], layout.parameters + i);
    }
    // The history counters lie two bytes apart.
    text += constLabel("H_BURNER_STARTS", layout.historyBegin);
    text += constLabel("H_LOCKOUTS", layout.historyBegin + 2);
    text += constLabel("H_FLAME_LOSSES", layout.historyBegin + 4);
    // RUN_COUNTER is listed only for a positive period.
    if (config.runCounterPeriod > 0) {
        text += constLabel("RUN_COUNTER", layout.runCounter);
    }
    if (hasXramTable(layout)) {
        text += constLabel("P_COMFORT_MODE", layout.xramTableParameter);
    }
    for (const ReadOnlyRange& range : config.readOnlyEeprom) {
        // Unnamed ranges are skipped. A named one gives its first and last address, e.g. 16 bytes
        // at 0x0200 give NAME 0x0200 and NAME_END 0x020F.
        if (!range.name.empty()) {
            text += constLabel(range.name, range.address);
            text += constLabel(range.name + "_END", range.address + range.length - 1);
        }
    }
    return text;
}

std::string bitSymbols(const StationSetup& station) {
    const VariableLayout& layout = station.config.layout;
    // Every station gets b_Lockout; only the boiler gets the pump and burner flags.
    std::string text = bitLabel("b_Lockout", layout.lockoutBit);
    if (station.live == "boiler") {
        text += bitLabel("b_Pump", layout.pumpFlag);
        text += bitLabel("b_Burner", layout.burnerFlag);
    }
    return text;
}

std::string scenarioSymbols(const StationSetup& station) {
    std::string text;
    for (const NamedSymbol& symbol : station.symbols) {
        if (symbol.kind == SymbolKind::Data) {
            text += dataLabel(symbol.name, symbol.address);
        } else if (symbol.kind == SymbolKind::Constant) {
            text += constLabel(symbol.name, symbol.address);
        } else {
            text += bitLabel(symbol.name, symbol.address);
        }
    }
    return text;
}

std::string logLabels(const LogGeometry& log, const char* kind) {
    if (!log.present()) {
        return {};
    }
    // Example: a version 1 data log at 0x10000 gives OV_NVS_DATALOG_VERSION 0x00000001 and
    // OV_NVS_DATALOG_SECTION_BEGIN 0x00010000.
    const std::string prefix = std::string("OV_NVS_") + kind + "_";
    std::string text;
    text += nvsLabel((prefix + "VERSION").c_str(), log.version);
    text += nvsLabel((prefix + "SECTION_BEGIN").c_str(), log.begin);
    text += nvsLabel((prefix + "SECTION_SIZE").c_str(), log.size);
    text += nvsLabel((prefix + "RECORD_SIZE").c_str(), log.recordSize);
    return text;
}

// The EEPROM size as a constant with its 4-digit value; 64 KiB does not fit 4 digits, so it
// is given in the 8-digit form the program reads as well.
std::string eepromSizeLabel(std::size_t size) {
    const auto bytes = static_cast<unsigned>(size);
    if (bytes > 0xFFFF) {
        return nvsLabel("OV_E2PROM_SIZE", bytes);
    }
    // Decimal first, unlike the other constants: 4096 bytes gives "4096 ($1000)".
    return format("Label OV_E2PROM_SIZE Symb.Const: %u ($%04X)\n", bytes, bytes);
}

std::string tableLabels(const VariableLayout& layout) {
    std::string text;
    text += dataLabel("EEPROM_RAM_TABLE_BEGIN", layout.ramTableBegin);
    text += dataLabel("EEPROM_RAM_TABLE_END", layout.ramTableEnd);
    if (hasXramTable(layout)) {
        text += dataLabel("EEPROM_XRAM_TABLE_BEGIN", layout.xramTableBegin);
        text += dataLabel("EEPROM_XRAM_TABLE_END", layout.xramTableEnd);
        text += dataLabel("E2PROM_XRAM_TABLE_OFFSET", layout.xramTableOffset);
    }
    return text;
}

std::string flashLabels(const StationSetup& station) {
    const ControllerConfig& config = station.config;
    std::string text;
    if (!station.listFileLacks.flashSize) {
        text += nvsLabel("OV_NVS_FLASH_SIZE", static_cast<std::uint32_t>(config.sizes.flash));
    }
    text += nvsLabel("OV_NVS_FLASH_SECTOR_SIZE", kFlashSectorSize);
    text += logLabels(config.errorLog, "ERRORLOG");
    text += logLabels(config.dataLog, "DATALOG");
    // Only version 0 data logs get a block-size label, matching the 5-byte blocks of
    // dataLogRecordV0.
    if (config.dataLog.present() && config.dataLog.version == 0) {
        text += nvsLabel("OV_NVS_DATALOG_LOGDATA_BLOCK_SIZE", 5);
    }
    return text;
}

// Memory geometry. A point-to-point line reaches neither the mirror tables (above 0x100)
// nor the flash.
std::string geometryLabels(const StationSetup& station) {
    std::string text;
    if (!station.listFileLacks.eepromSize) {
        text += eepromSizeLabel(station.config.sizes.eeprom);
    }
    if (station.pointToPoint) {
        return text;
    }
    if (!station.listFileLacks.mirrorTables) {
        text += tableLabels(station.config.layout);
    }
    return text + flashLabels(station);
}

std::string errorLabels() {
    std::string text;
    for (const NamedError& error : firmwareErrors()) {
        // One label per firmware error, its number in decimal.
        text += format("Label %s ERROR Label: %u\n", error.name, error.number);
    }
    return text;
}

void writeAtomically(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The process id in the temporary name keeps two processes from sharing one temporary file.
    const auto temporary = path.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // A failed write throws before the rename, so the existing file stays in place.
        if (!out) {
            throw std::system_error(errno, std::generic_category(), "cannot write " + temporary);
        }
    }
    // The stream was closed at the end of the block above, before this rename.
    std::filesystem::rename(temporary, path);
}

std::string comSets(const Scenario& scenario) {
    // The one pairing that works: PC loopback only where the port does not echo.
    const bool echo = scenario.ports.empty() || scenario.ports.front().echo;
    // Example: a first port without echo at 19200 baud gives "1:19200;". A scenario without ports
    // counts as echoing.
    return format("%d:%d;", echo ? 0 : 1, scenario.line.baud);
}

unsigned writeSize(const ControllerConfig& config, MemoryType type, unsigned fallback) {
    // Indexed by memory type. 0 means no limit is set, and the caller's default applies.
    const std::uint16_t limit = config.writeLimit[static_cast<std::size_t>(type)];
    return limit != 0 ? limit : fallback;
}

}  // namespace

std::string listFileName(std::uint32_t checksum) {
    // Eight upper-case hex digits: 0x5E1A3C4D gives "5E1A3C4D.lst".
    return format("%08X.lst", checksum);
}

std::string productFolderName(const StationSetup& station) {
    std::string name = station.config.name.empty() ? "Controller" : station.config.name;
    for (char& c : name) {
        // Every character other than a letter, digit or hyphen becomes an underscore, so "Demo
        // boiler" becomes "Demo_boiler". Stations whose names differ only in such characters share
        // a folder.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
            c = '_';
        }
    }
    return name;
}

std::string checksumText(const StationSetup& station) {
    // Only the low 16 bits of the checksum appear in the listing.
    const auto low = static_cast<std::uint16_t>(station.config.checksum & 0xFFFF);
    // Example: checksum 0x5E1A3C4D prints 3C4D for Device and 3C4D ^ A5A5 = 99E8 for Differs.
    switch (station.listChecksum) {
        case ListChecksum::Garbled:
            return "12G4";
        case ListChecksum::Zero:
            return "0000";
        case ListChecksum::Differs:
            // Never 0 and never the device's own half.
            return format("%04X", low == 0xA5A5 ? 0x5A5A : low ^ 0xA5A5);
        case ListChecksum::Device:
            break;
    }
    return format("%04X", low);
}

std::string listFileText(const StationSetup& station) {
    const ControllerConfig& config = station.config;
    std::string text;
    text += "; " + config.name + " firmware, symbol listing\n";
    text += "; bus address " + std::to_string(config.address) + "\n\n";
    text += ramSymbols(station);
    text += eepromSymbols(station);
    text += bitSymbols(station);
    text += scenarioSymbols(station);
    text += geometryLabels(station);
    text += errorLabels();
    // The checksum line comes last, after every label.
    text += "\nPROCESSOR CHECKSUM = " + checksumText(station) + "\n";
    return text;
}

std::string supportedCommandFrames(const ControllerConfig& config) {
    std::string text;
    // Checked in this fixed order. Example: a controller supporting 0x0F, 0x10 and 0xF0 gives
    // "0x0F;0x10;0xF0;".
    for (const std::uint8_t command : {0x0F, 0x10, 0x20, 0x30, 0x40, 0x41, 0x50, 0x6A, 0xF0}) {
        if (config.supports(command)) {
            text += format("0x%02X;", command);
        }
    }
    return text;
}

// No command frames travel point-to-point.
std::string commandFramesOf(const StationSetup& station) {
    return station.pointToPoint ? std::string() : supportedCommandFrames(station.config);
}

std::string globalDeviceListText(const Scenario& scenario, const std::string& timeText) {
    std::string text = "[LastUpdate]\nTime=" + timeText + "\n";
    for (const StationSetup& station : scenario.stations) {
        text += format("\n[Device_%u]\n", station.config.address);
        text += "DeviceName=" + station.config.name + "\n";
        text += "ListFile=" + listFileName(station.config.checksum) + "\n";
        text += "SupportedCmdFrames=" + commandFramesOf(station) + "\n";
        text += "SupportedComSets=" + comSets(scenario) + "\n";
    }
    return text;
}

std::string folderDeviceListText(const Scenario& scenario, const std::string& product,
                                 const std::string& timeText) {
    std::string text = "[LastUpdate]\nTime=" + timeText + "\n";
    for (const StationSetup& station : scenario.stations) {
        // Only stations whose folder name matches are listed, so every station sharing the folder
        // appears in its file.
        if (productFolderName(station) != product) {
            continue;
        }
        const ControllerConfig& config = station.config;
        text += format("\n[Device_%u]\n", config.address);
        text += "DeviceName=" + config.name + "\n";
        text += format("writeRamSize=%u\n", writeSize(config, MemoryType::Ram, 32));
        text += format("writeEepromSize=%u\n", writeSize(config, MemoryType::Eeprom, 32));
        // At least one whole test-mode output frame (3 + 32 bytes).
        text += format("writeXRamSize=%u\n", writeSize(config, MemoryType::Xram, 35));
        text += format("WriteXEepromSize=%u\n", writeSize(config, MemoryType::Xeeprom, 32));
        text += "SupportedCmdFrames=" + commandFramesOf(station) + "\n";
    }
    return text;
}

void writeDeviceFiles(const Scenario& scenario, const std::filesystem::path& folder) {
    // One time stamp for every device list written in this call.
    const std::string now = deviceListTimeNow();
    writeAtomically(folder / "devicelist.ini", globalDeviceListText(scenario, now));
    // Tracks products whose folder list is already written. That list already covers every station
    // of the product, so it is written only once.
    std::map<std::string, bool> products;
    for (const StationSetup& station : scenario.stations) {
        const std::string product = productFolderName(station);
        const auto productFolder = folder / "ListFiles" / product;
        writeAtomically(productFolder / "lst" / listFileName(station.config.checksum),
                        listFileText(station));
        // Each other firmware gets its own listing under its own checksum, built with that
        // firmware's layout.
        for (const Firmware& firmware : station.config.otherFirmware) {
            writeAtomically(productFolder / "lst" / listFileName(firmware.checksum),
                            listFileText(runningFirmware(station, firmware)));
        }
        if (!products[product]) {
            products[product] = true;
            writeAtomically(productFolder / "devicelist.ini",
                            folderDeviceListText(scenario, product, now));
        }
    }
}

StationSetup runningFirmware(const StationSetup& station, const Firmware& firmware) {
    // A copy of the station with only the checksum and layout replaced.
    StationSetup updated = station;
    updated.config.checksum = firmware.checksum;
    updated.config.layout = firmware.layout;
    return updated;
}

std::string deviceListTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC, day/month/year with 24-hour time, e.g. "03/02/2001 04:05:06".
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &utc);
    return text;
}

}  // namespace orvane::sim
