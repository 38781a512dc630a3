#include "scenario.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace orvane::sim {

namespace {

using nlohmann::json;

[[noreturn]] void reject(const std::string& why) {
    throw ScenarioError(why);
}

// A number written as JSON number or as text ("0x1A2B", "100").
std::uint64_t number(const json& value, const std::string& what) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const char* first = text.data() + (hex ? 2 : 0);
        const char* last = text.data() + text.size();
        std::uint64_t parsed = 0;
        auto [end, error] = std::from_chars(first, last, parsed, hex ? 16 : 10);
        if (error == std::errc() && end == last && first != last) {
            return parsed;
        }
    }
    reject(what + ": not a number");
}

std::uint64_t numberIn(const json& object, const char* key, std::uint64_t fallback,
                       std::uint64_t max, const std::string& where) {
    if (!object.contains(key)) {
        return fallback;
    }
    const std::uint64_t value = number(object.at(key), where + "." + key);
    if (value > max) {
        reject(where + "." + key + ": " + std::to_string(value) + " is out of range");
    }
    return value;
}

bool flagIn(const json& object, const char* key, bool fallback, const std::string& where) {
    if (!object.contains(key)) {
        return fallback;
    }
    if (!object.at(key).is_boolean()) {
        reject(where + "." + key + ": expected true or false");
    }
    return object.at(key).get<bool>();
}

Bytes hexText(const json& value, const std::string& where) {
    if (!value.is_string()) {
        reject(where + ": expected hex bytes as text");
    }
    Bytes bytes;
    std::istringstream in(value.get<std::string>());
    std::string pair;
    while (in >> pair) {
        std::uint8_t byte = 0;
        auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), byte, 16);
        if (error != std::errc() || end != pair.data() + pair.size() || pair.size() > 2) {
            reject(where + ": '" + pair + "' is not a hex byte");
        }
        bytes.push_back(byte);
    }
    return bytes;
}

MemoryType memoryType(const json& value, const std::string& where) {
    static const std::pair<const char*, MemoryType> kTypes[] = {
        {"ram", MemoryType::Ram},     {"eeprom", MemoryType::Eeprom},
        {"xram", MemoryType::Xram},   {"xeeprom", MemoryType::Xeeprom},
        {"flash", MemoryType::Flash},
    };
    if (value.is_string()) {
        for (const auto& [name, type] : kTypes) {
            if (value.get<std::string>() == name) {
                return type;
            }
        }
    }
    reject(where + ": memory type must be ram, eeprom, xram, xeeprom or flash");
}

MemoryContent parseContent(const json& item, const std::string& where) {
    MemoryContent content;
    content.type = memoryType(item.value("type", json()), where + ".type");
    content.address = static_cast<std::uint32_t>(numberIn(item, "address", 0, 0xFFFFFFFF, where));
    content.bytes = hexText(item.value("bytes", json("")), where + ".bytes");
    return content;
}

void parseSizes(const json& sizes, MemorySizes& out, const std::string& where) {
    out.ram = numberIn(sizes, "ram", out.ram, 0x10000, where);
    out.eeprom = numberIn(sizes, "eeprom", out.eeprom, 0x10000, where);
    out.xram = numberIn(sizes, "xram", out.xram, 0x10000, where);
    out.xeeprom = numberIn(sizes, "xeeprom", out.xeeprom, 0x10000, where);
    out.flash = numberIn(sizes, "flash", out.flash, 0x1000000, where);
}

LogGeometry parseLog(const json& item, const MemorySizes& sizes, std::uint32_t& records,
                     const std::string& where) {
    LogGeometry log;
    log.version = static_cast<std::uint32_t>(numberIn(item, "version", 1, 0xFFFF, where));
    log.begin = static_cast<std::uint32_t>(numberIn(item, "begin", 0, sizes.flash, where));
    log.size = static_cast<std::uint32_t>(numberIn(item, "size", 0, sizes.flash, where));
    log.recordSize = static_cast<std::uint32_t>(numberIn(item, "record_size", 16, 4096, where));
    records = static_cast<std::uint32_t>(numberIn(item, "records", 0, 100000, where));
    if (log.begin == 0 || log.begin + log.size > sizes.flash || log.recordSize < 4 ||
        log.size < log.recordSize) {
        reject(where + ": the section must begin above 0, lie inside the flash and hold a record");
    }
    return log;
}

ListChecksum listChecksumNamed(const json& item, const std::string& where) {
    static const std::pair<const char*, ListChecksum> kVariants[] = {
        {"device", ListChecksum::Device},
        {"12G4", ListChecksum::Garbled},
        {"0000", ListChecksum::Zero},
        {"differs", ListChecksum::Differs},
    };
    const std::string name = item.value("list_checksum", std::string("device"));
    for (const auto& [text, variant] : kVariants) {
        if (name == text) {
            return variant;
        }
    }
    reject(where + ".list_checksum: expected device, 12G4, 0000 or differs");
}

Fault parseFault(const json& item, const std::string& where) {
    if (!item.is_object()) {
        reject(where + ": expected an object");
    }
    Fault fault;
    const auto kind = faultKindNamed(item.value("kind", std::string()));
    if (!kind) {
        reject(where + ".kind: expected bad-check, gap, silence, late, nack, length or interloper");
    }
    fault.kind = *kind;
    const json code = item.value("code", json("any"));
    if (!(code.is_string() && code.get<std::string>() == "any")) {
        fault.obj = static_cast<std::uint8_t>(numberIn(item, "code", 0, 0xFF, where));
    }
    const json param = item.value("param", json(0));
    if (!param.is_number_integer() || param.get<std::int64_t>() < -60000 ||
        param.get<std::int64_t>() > 60000) {
        reject(where + ".param: expected a whole number from -60000 to 60000");
    }
    fault.param = static_cast<int>(param.get<std::int64_t>());
    fault.always = flagIn(item, "always", false, where);
    return fault;
}

StationSetup parseStation(const json& item, const std::string& where) {
    if (!item.is_object()) {
        reject(where + ": expected an object");
    }
    StationSetup setup;
    ControllerConfig& config = setup.config;
    config.name = item.value("name", config.name);
    config.address = static_cast<std::uint8_t>(numberIn(item, "address", 0x64, 0xFD, where));
    config.checksum =
        static_cast<std::uint32_t>(numberIn(item, "checksum", config.checksum, 0xFFFFFFFF, where));
    if (config.checksum == 0 || config.checksum == 0xFFFFFFFF || (config.checksum & 0xFFFF) == 0) {
        reject(where + ".checksum: must not be 0, FFFFFFFF or end in 0000");
    }
    config.group = static_cast<std::uint16_t>(numberIn(item, "group", config.group, 0xFFFF, where));
    config.turnaround =
        millis(static_cast<std::int64_t>(numberIn(item, "turnaround_ms", 3, 500, where)));
    config.activeTime =
        millis(static_cast<std::int64_t>(numberIn(item, "active_time_ms", 150, 8000, where)));
    config.autoMirror = flagIn(item, "auto_mirror", config.autoMirror, where);
    config.lockMode = flagIn(item, "lock_mode", config.lockMode, where);
    if (item.contains("commands")) {
        config.commands.clear();
        for (const json& command : item.at("commands")) {
            config.commands.push_back(
                static_cast<std::uint8_t>(number(command, where + ".commands") & 0xFF));
        }
    }
    if (item.contains("sizes")) {
        parseSizes(item.at("sizes"), config.sizes, where + ".sizes");
    }
    if (item.contains("write_limit")) {
        const json& limits = item.at("write_limit");
        const char* names[] = {"ram", "eeprom", "xram", "xeeprom"};
        for (std::size_t i = 0; i < 4; ++i) {
            config.writeLimit[i] = static_cast<std::uint16_t>(
                numberIn(limits, names[i], 0, 512, where + ".write_limit"));
        }
    }
    if (item.contains("memory")) {
        std::size_t index = 0;
        for (const json& content : item.at("memory")) {
            setup.contents.push_back(
                parseContent(content, where + ".memory[" + std::to_string(index++) + "]"));
        }
    }
    if (item.contains("error_log")) {
        config.errorLog =
            parseLog(item.at("error_log"), config.sizes, setup.errorRecords, where + ".error_log");
    }
    if (item.contains("data_log")) {
        config.dataLog =
            parseLog(item.at("data_log"), config.sizes, setup.dataRecords, where + ".data_log");
        config.dataLogPeriod = millis(static_cast<std::int64_t>(
            numberIn(item.at("data_log"), "every_s", 60, 86400, where + ".data_log") * 1000));
    }
    setup.live = item.value("live", std::string());
    if (!setup.live.empty() && setup.live != "boiler" && setup.live != "room-unit") {
        reject(where + ".live: expected boiler or room-unit");
    }
    setup.polls = static_cast<std::uint8_t>(numberIn(item, "polls", 0, 0xFD, where));
    if (item.contains("asks_pc")) {
        setup.asksPc = static_cast<std::uint8_t>(numberIn(item, "asks_pc", 0, 0xFD, where));
    }
    setup.listChecksum = listChecksumNamed(item, where);
    std::size_t faultIndex = 0;
    for (const json& fault : item.value("faults", json::array())) {
        setup.faults.push_back(
            parseFault(fault, where + ".faults[" + std::to_string(faultIndex++) + "]"));
    }
    setup.asksPcPeriod = millis(
        static_cast<std::int64_t>(numberIn(item, "asks_pc_every_s", 30, 3600, where)) * 1000);
    return setup;
}

}  // namespace

ClockTime parseClockTime(const std::string& text) {
    ClockTime clock;
    if (text == "now") {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour,        utc.tm_min,     std::min(utc.tm_sec, 59)};
    }
    char end = 0;
    const int fields =
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &clock.year, &clock.month,
                    &clock.day, &clock.hour, &clock.minute, &clock.second, &end);
    if (fields != 6 || clock.year < 2000 || clock.year > 2255 || clock.month < 1 ||
        clock.month > 12 || clock.day < 1 || clock.day > 31 || clock.hour > 23 ||
        clock.minute > 59 || clock.second > 59 || clock.hour < 0 || clock.minute < 0 ||
        clock.second < 0) {
        reject("clock: expected \"YYYY-MM-DD hh:mm:ss\" (2000-2255) or \"now\", not \"" + text +
               "\"");
    }
    return clock;
}

bool isComPortName(const std::string& name) {
    if (name.size() < 4 || name.size() > 5 || name.compare(0, 3, "COM") != 0 || name[3] == '0') {
        return false;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 3, name.data() + name.size(), number);
    return error == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 31;
}

Scenario parseScenario(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& error) {
        reject(std::string("not JSON: ") + error.what());
    }
    if (!root.is_object()) {
        reject("a scenario is a JSON object");
    }
    Scenario scenario;
    try {
        const std::string protocol = root.value("protocol", std::string("bus"));
        if (protocol != "bus" && protocol != "point-to-point") {
            reject("scenario.protocol: expected bus or point-to-point");
        }
        scenario.pointToPoint = protocol == "point-to-point";
        scenario.line.baud = static_cast<int>(numberIn(root, "baud", 1200, 1'000'000, "scenario"));
        scenario.line.stopBits = static_cast<int>(
            numberIn(root, "stop_bits", scenario.pointToPoint ? 1 : 2, 2, "scenario"));
        if (scenario.line.baud == 0 || scenario.line.stopBits == 0) {
            reject("scenario: baud and stop_bits must not be 0");
        }
        if (root.contains("clock")) {
            scenario.clock = parseClockTime(root.at("clock").get<std::string>());
        }
        for (const json& port : root.value("ports", json::array())) {
            scenario.ports.push_back({port.value("name", std::string("COM7")),
                                      flagIn(port, "echo", !scenario.pointToPoint, "port")});
            if (!isComPortName(scenario.ports.back().name)) {
                reject("port name \"" + scenario.ports.back().name + "\": expected COM1 to COM31");
            }
        }
        std::set<std::uint8_t> addresses;
        std::size_t index = 0;
        for (const json& station : root.value("stations", json::array())) {
            StationSetup setup = parseStation(station, "stations[" + std::to_string(index++) + "]");
            if (!addresses.insert(setup.config.address).second) {
                reject("two stations at address " + std::to_string(setup.config.address));
            }
            scenario.stations.push_back(std::move(setup));
        }
    } catch (const json::exception& error) {
        reject(std::string("unexpected value: ") + error.what());
    }
    if (scenario.pointToPoint && scenario.stations.size() != 1) {
        reject("a point-to-point line has exactly one station");
    }
    return scenario;
}

Scenario loadScenarioFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reject("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScenario(text.str());
}

}  // namespace orvane::sim
