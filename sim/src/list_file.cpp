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

std::string format(const char* pattern, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// "Label NAME DATA Label: 0x0100 ($0100)": the "($hhhh)" keeps the value through the
// program's cut at " ($".
std::string dataLabel(const std::string& name, unsigned address) {
    return format("Label %s DATA Label: 0x%04X ($%04X)\n", name.c_str(), address, address);
}

std::string constLabel(const std::string& name, unsigned value) {
    return format("Label %s Symb.Const: 0x%04X ($%04X)\n", name.c_str(), value, value);
}

// Two blanks before a decimal value: the program drops two characters after "BIT addr:".
std::string bitLabel(const std::string& name, unsigned bit) {
    return format("Label %s BIT addr:  %u\n", name.c_str(), bit);
}

// Flash geometry in the eight-digit form that both the program and the record parser read.
std::string nvsLabel(const char* name, std::uint32_t value) {
    return format("Label %s NVS Label: 0x%08X\n", name, value);
}

std::string ramSymbols(const StationSetup& station) {
    const VariableLayout& layout = station.config.layout;
    std::string text;
    text += dataLabel("S_VARIANT", 0x60);
    text += dataLabel("RL_PC_ADDR", layout.pcAddress);
    text += dataLabel("LockoutErrorNumber", layout.lockoutError);
    const char* clock[] = {"RtcSetUtcYear", "RtcSetUtcMonth",  "RtcSetUtcDom",
                           "RtcSetUtcHour", "RtcSetUtcMinute", "RtcSetUtcSecond"};
    for (unsigned i = 0; i < 6; ++i) {
        text += dataLabel(clock[i], layout.rtcYear + i);
    }
    text += dataLabel("TestModeActive", layout.testModeActive);
    text += dataLabel("TestModeSequenceErrors", layout.testModeMismatches);
    text += dataLabel("DeviceGroup", layout.group);
    if (station.live == "boiler") {
        text += dataLabel("T_FLOW", BoilerValues::flowTemperature);
        text += dataLabel("T_RETURN", BoilerValues::returnTemperature);
        text += dataLabel("T_DHW", BoilerValues::hotWaterTemperature);
        text += dataLabel("FLOW_RATE", BoilerValues::waterFlow);
        text += dataLabel("FAN_SPEED", BoilerValues::fanSpeed);
        text += dataLabel("WATER_PRESSURE", BoilerValues::pressure);
    } else if (station.live == "room-unit") {
        text += dataLabel("T_ROOM", 0x80);
    }
    // XRAM: the test-mode outputs and the boiler matrix variable.
    text += dataLabel("RLTAG_TestModeInputData", layout.testModeTag);
    text += dataLabel("x_BoilerType", 0x240);
    return text;
}

std::string eepromSymbols(const StationSetup& station) {
    const VariableLayout& layout = station.config.layout;
    std::string text;
    text += constLabel("P_BOILERTYPE", 0x10);
    text += constLabel("P_CH_SETPOINT", 0x11);
    text += constLabel("P_DHW_SETPOINT", 0x12);
    text += constLabel("HALL_P_SEC", 0x13);
    text += constLabel("FR_MAX", 0x14);
    text += constLabel("FR_MIN", 0x15);
    text += constLabel("FR_IGN", 0x16);
    text += constLabel("TARGET_FREQ", 0x17);
    text += constLabel("H_BURNER_STARTS", layout.historyBegin);
    text += constLabel("H_LOCKOUTS", layout.historyBegin + 2);
    text += constLabel("H_FLAME_LOSSES", layout.historyBegin + 4);
    return text;
}

std::string bitSymbols(const StationSetup& station) {
    const VariableLayout& layout = station.config.layout;
    std::string text = bitLabel("b_Lockout", layout.lockoutBit);
    if (station.live == "boiler") {
        text += bitLabel("b_Pump", BoilerValues::pumpFlag);
        text += bitLabel("b_Burner", BoilerValues::burnerFlag);
    }
    return text;
}

std::string logLabels(const LogGeometry& log, const char* kind) {
    if (!log.present()) {
        return {};
    }
    const std::string prefix = std::string("OV_NVS_") + kind + "_";
    std::string text;
    text += nvsLabel((prefix + "VERSION").c_str(), log.version);
    text += nvsLabel((prefix + "SECTION_BEGIN").c_str(), log.begin);
    text += nvsLabel((prefix + "SECTION_SIZE").c_str(), log.size);
    text += nvsLabel((prefix + "RECORD_SIZE").c_str(), log.recordSize);
    return text;
}

std::string geometryLabels(const StationSetup& station) {
    const ControllerConfig& config = station.config;
    const auto eepromSize = static_cast<unsigned>(config.sizes.eeprom);
    std::string text;
    text += format("Label OV_E2PROM_SIZE Symb.Const: %u ($%04X)\n", eepromSize, eepromSize);
    text += dataLabel("EEPROM_RAM_TABLE_BEGIN", config.layout.ramTableBegin);
    text += dataLabel("EEPROM_RAM_TABLE_END", config.layout.ramTableEnd);
    if (config.layout.xramTableBegin < config.layout.xramTableEnd) {
        text += dataLabel("EEPROM_XRAM_TABLE_BEGIN", config.layout.xramTableBegin);
        text += dataLabel("EEPROM_XRAM_TABLE_END", config.layout.xramTableEnd);
        text += dataLabel("E2PROM_XRAM_TABLE_OFFSET", config.layout.xramTableOffset);
    }
    text += nvsLabel("OV_NVS_FLASH_SIZE", static_cast<std::uint32_t>(config.sizes.flash));
    text += nvsLabel("OV_NVS_FLASH_SECTOR_SIZE", kFlashSectorSize);
    text += logLabels(config.errorLog, "ERRORLOG");
    text += logLabels(config.dataLog, "DATALOG");
    if (config.dataLog.present() && config.dataLog.version == 0) {
        text += nvsLabel("OV_NVS_DATALOG_LOGDATA_BLOCK_SIZE", 5);
    }
    return text;
}

std::string errorLabels() {
    std::string text;
    for (const NamedError& error : firmwareErrors()) {
        text += format("Label %s ERROR Label: %u\n", error.name, error.number);
    }
    return text;
}

void writeAtomically(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    const auto temporary = path.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            throw std::system_error(errno, std::generic_category(), "cannot write " + temporary);
        }
    }
    std::filesystem::rename(temporary, path);
}

std::string comSets(const Scenario& scenario) {
    // The one pairing that works: PC loopback only where the port does not echo.
    const bool echo = scenario.ports.empty() || scenario.ports.front().echo;
    return format("%d:%d;", echo ? 0 : 1, scenario.line.baud);
}

unsigned writeSize(const ControllerConfig& config, MemoryType type, unsigned fallback) {
    const std::uint16_t limit = config.writeLimit[static_cast<std::size_t>(type)];
    return limit != 0 ? limit : fallback;
}

}  // namespace

std::string listFileName(std::uint32_t checksum) {
    return format("%08X.lst", checksum);
}

std::string productFolderName(const StationSetup& station) {
    std::string name = station.config.name.empty() ? "Controller" : station.config.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
            c = '_';
        }
    }
    return name;
}

std::string checksumText(const StationSetup& station) {
    const auto low = static_cast<std::uint16_t>(station.config.checksum & 0xFFFF);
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
    text += geometryLabels(station);
    text += errorLabels();
    text += "\nPROCESSOR CHECKSUM = " + checksumText(station) + "\n";
    return text;
}

std::string supportedCommandFrames(const ControllerConfig& config) {
    std::string text;
    for (const std::uint8_t command : {0x0F, 0x10, 0x20, 0x30, 0x40, 0x41, 0x50, 0x6A, 0xF0}) {
        if (config.supports(command)) {
            text += format("0x%02X;", command);
        }
    }
    return text;
}

std::string globalDeviceListText(const Scenario& scenario, const std::string& timeText) {
    std::string text = "[LastUpdate]\nTime=" + timeText + "\n";
    for (const StationSetup& station : scenario.stations) {
        text += format("\n[Device_%u]\n", station.config.address);
        text += "DeviceName=" + station.config.name + "\n";
        text += "ListFile=" + listFileName(station.config.checksum) + "\n";
        text += "SupportedCmdFrames=" + supportedCommandFrames(station.config) + "\n";
        text += "SupportedComSets=" + comSets(scenario) + "\n";
    }
    return text;
}

std::string folderDeviceListText(const Scenario& scenario, const std::string& product,
                                 const std::string& timeText) {
    std::string text = "[LastUpdate]\nTime=" + timeText + "\n";
    for (const StationSetup& station : scenario.stations) {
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
        text += "SupportedCmdFrames=" + supportedCommandFrames(config) + "\n";
    }
    return text;
}

void writeDeviceFiles(const Scenario& scenario, const std::filesystem::path& folder) {
    const std::string now = deviceListTimeNow();
    writeAtomically(folder / "devicelist.ini", globalDeviceListText(scenario, now));
    std::map<std::string, bool> products;
    for (const StationSetup& station : scenario.stations) {
        const std::string product = productFolderName(station);
        const auto productFolder = folder / "ListFiles" / product;
        writeAtomically(productFolder / "lst" / listFileName(station.config.checksum),
                        listFileText(station));
        if (!products[product]) {
            products[product] = true;
            writeAtomically(productFolder / "devicelist.ini",
                            folderDeviceListText(scenario, product, now));
        }
    }
}

std::string deviceListTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &utc);
    return text;
}

}  // namespace orvane::sim
