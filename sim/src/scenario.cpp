/*
 * Turns a scenario's JSON text into a Scenario: line settings, an optional clock, PC ports and
 * stations. parseStation fills each station through helpers in a fixed order. Identity comes first
 * because its layout number picks the default log sections and firmware layouts used later. Memory
 * sizes come before the logs and read-only ranges that are checked against them. Each problem is
 * raised as ScenarioError with a path such as "stations[2].error_log.size", and JSON exceptions
 * met while reading values become the same error. Numbers may be JSON numbers or decimal or 0x-hex
 * text, each with a fallback for an absent key and an upper bound.
 */
#include "scenario.h"

#include <algorithm>
#include <cctype>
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

// Marked noreturn so the value-returning helpers can end in reject without a return statement.
[[noreturn]] void reject(const std::string& why) {
    throw ScenarioError(why);
}

// A number written as JSON number or as text ("0x1A2B", "100").
std::uint64_t number(const json& value, const std::string& what) {
    // Negative integers and fractional numbers fall through to the text case, which they fail, and
    // end in reject.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Text counts as hex only with a digit after 0x. A bare "0x" is read as decimal, stops at
        // the x and is rejected. "0x1A2B" gives 6699.
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const char* first = text.data() + (hex ? 2 : 0);
        const char* last = text.data() + text.size();
        std::uint64_t parsed = 0;
        auto [end, error] = std::from_chars(first, last, parsed, hex ? 16 : 10);
        // The whole text must be consumed, so " 100", "+5" or "12a" are rejected.
        if (error == std::errc() && end == last && first != last) {
            return parsed;
        }
    }
    reject(what + ": not a number");
}

// An absent key returns the fallback unchecked; a present value above max is rejected, not
// clamped.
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

// Only a JSON boolean is accepted: "true" as text or 1 are rejected.
bool flagIn(const json& object, const char* key, bool fallback, const std::string& where) {
    if (!object.contains(key)) {
        return fallback;
    }
    if (!object.at(key).is_boolean()) {
        reject(where + "." + key + ": expected true or false");
    }
    return object.at(key).get<bool>();
}

// Reads whitespace-separated pairs such as "01 a2 FF" into three bytes; a single digit like "7"
// gives 0x07, and empty text gives no bytes.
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
        // The size test rejects forms such as "0F0" that fit in a byte but are not a pair.
        if (error != std::errc() || end != pair.data() + pair.size() || pair.size() > 2) {
            reject(where + ": '" + pair + "' is not a hex byte");
        }
        bytes.push_back(byte);
    }
    return bytes;
}

// Names must match exactly in lower case; "RAM" is rejected.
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
    // An absent type becomes JSON null and is rejected; an absent address is 0 and absent bytes
    // give an empty list.
    content.type = memoryType(item.value("type", json()), where + ".type");
    content.address = static_cast<std::uint32_t>(numberIn(item, "address", 0, 0xFFFFFFFF, where));
    content.bytes = hexText(item.value("bytes", json("")), where + ".bytes");
    return content;
}

// Each absent size keeps the value already in out; the four RAM and EEPROM kinds are capped at
// 0x10000, flash at 0x1000000.
void parseSizes(const json& sizes, MemorySizes& out, const std::string& where) {
    out.ram = numberIn(sizes, "ram", out.ram, 0x10000, where);
    out.eeprom = numberIn(sizes, "eeprom", out.eeprom, 0x10000, where);
    out.xram = numberIn(sizes, "xram", out.xram, 0x10000, where);
    out.xeeprom = numberIn(sizes, "xeeprom", out.xeeprom, 0x10000, where);
    out.flash = numberIn(sizes, "flash", out.flash, 0x1000000, where);
}

// Where a log lies when the scenario does not say: each layout's sections apart from the
// others', error logs from 0x8000 and data logs from 0x20000; records of 16 bytes in the
// error log and, in the data log, of 4 blocks (256 bytes; 28 in version 0).
LogGeometry defaultLog(bool dataLog, unsigned layout, std::uint32_t version) {
    // Layout 2 traced through: its data log begins at 0x20000 + 2 * 0x2000 = 0x24000, and its
    // error log at 0x8000 + 2 * 0x1000 = 0xA000.
    if (dataLog) {
        return {version, 0x20000 + layout * 0x2000u, 0x2000, version == 0 ? 28u : 256u};
    }
    return {version, 0x8000 + layout * 0x1000u, 0x1000, 16};
}

LogGeometry parseLog(const json& item, const MemorySizes& sizes, bool dataLog, unsigned layout,
                     std::uint32_t& records, const std::string& where) {
    // Version defaults to 1 and decides the default record size of a data log; the record count
    // goes out through records, from 0 to 100000.
    const auto version = static_cast<std::uint32_t>(numberIn(item, "version", 1, 0xFFFF, where));
    LogGeometry log = defaultLog(dataLog, layout, version);
    log.begin = static_cast<std::uint32_t>(numberIn(item, "begin", log.begin, sizes.flash, where));
    log.size = static_cast<std::uint32_t>(numberIn(item, "size", log.size, sizes.flash, where));
    log.recordSize =
        static_cast<std::uint32_t>(numberIn(item, "record_size", log.recordSize, 4096, where));
    records = static_cast<std::uint32_t>(numberIn(item, "records", 0, 100000, where));
    // begin and size are each at most the flash size, itself at most 0x1000000, so their sum
    // cannot overflow 32 bits. A section at 0x24000 of 0x2000 bytes needs at least 0x26000 bytes
    // of flash.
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
    // An absent list_checksum is "device"; any other text must match one entry exactly.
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
    // An absent kind is looked up as an empty name; a name the lookup does not know is rejected.
    const auto kind = faultKindNamed(item.value("kind", std::string()));
    if (!kind) {
        reject(where +
               ".kind: expected bad-check, gap, silence, late, nack, ack-no-store, length or "
               "interloper");
    }
    fault.kind = *kind;
    // An absent code or the text "any" leaves fault.obj as constructed; anything else must be a
    // number up to 0xFF.
    const json code = item.value("code", json("any"));
    if (!(code.is_string() && code.get<std::string>() == "any")) {
        fault.obj = static_cast<std::uint8_t>(numberIn(item, "code", 0, 0xFF, where));
    }
    const json param = item.value("param", json(0));
    // Unlike other numbers, param must be a JSON integer, not text, from -60000 to 60000; absent
    // means 0.
    if (!param.is_number_integer() || param.get<std::int64_t>() < -60000 ||
        param.get<std::int64_t>() > 60000) {
        reject(where + ".param: expected a whole number from -60000 to 60000");
    }
    fault.param = static_cast<int>(param.get<std::int64_t>());
    fault.always = flagIn(item, "always", false, where);
    return fault;
}

std::uint32_t checksumIn(const json& value, const std::string& where) {
    const auto checksum = number(value, where);
    // Rejects 0, anything from 0xFFFFFFFF up, and values whose low 16 bits are zero, such as
    // 0x12340000.
    if (checksum == 0 || checksum >= 0xFFFFFFFF || (checksum & 0xFFFF) == 0) {
        reject(where + ": must not be 0, FFFFFFFF or end in 0000");
    }
    return static_cast<std::uint32_t>(checksum);
}

unsigned layoutIn(const json& item, unsigned fallback, const std::string& where) {
    return static_cast<unsigned>(
        numberIn(item, "layout", fallback, VariableLayout::kCount - 1, where));
}

// Name, address, firmware identity and where its variables lie (by default the layout
// numbered as the station's place in the list).
void parseIdentity(const json& item, StationSetup& setup, std::size_t index,
                   const std::string& where) {
    ControllerConfig& config = setup.config;
    config.name = item.value("name", config.name);
    // The address defaults to 0x64 and may not exceed 0xFD; name and group keep their defaults
    // from the config when absent.
    config.address = static_cast<std::uint8_t>(numberIn(item, "address", 0x64, 0xFD, where));
    if (item.contains("checksum")) {
        config.checksum = checksumIn(item.at("checksum"), where + ".checksum");
    }
    config.group = static_cast<std::uint16_t>(numberIn(item, "group", config.group, 0xFFFF, where));
    // Without a layout key, stations take layouts by their place in the list, wrapping around
    // after kCount stations.
    setup.layoutNumber = layoutIn(item, index % VariableLayout::kCount, where);
    config.layout = VariableLayout::numbered(setup.layoutNumber);
}

void parseBehaviour(const json& item, ControllerConfig& config, const std::string& where) {
    // Turnaround defaults to 3 ms (at most 500) and active time to 150 ms (at most 8000).
    config.turnaround =
        millis(static_cast<std::int64_t>(numberIn(item, "turnaround_ms", 3, 500, where)));
    config.activeTime =
        millis(static_cast<std::int64_t>(numberIn(item, "active_time_ms", 150, 8000, where)));
    config.autoMirror = flagIn(item, "auto_mirror", config.autoMirror, where);
    config.lockMode = flagIn(item, "lock_mode", config.lockMode, where);
    // A commands list replaces the default one entirely; each entry keeps only its low byte, so
    // 0x1FF becomes 0xFF.
    if (item.contains("commands")) {
        config.commands.clear();
        for (const json& command : item.at("commands")) {
            config.commands.push_back(
                static_cast<std::uint8_t>(number(command, where + ".commands") & 0xFF));
        }
    }
}

void parseMemories(const json& item, StationSetup& setup, const std::string& where) {
    ControllerConfig& config = setup.config;
    if (item.contains("sizes")) {
        parseSizes(item.at("sizes"), config.sizes, where + ".sizes");
    }
    // Once write_limit is present, each of the four limits it omits becomes 0, not the previous
    // value; the names follow writeLimit's index order.
    if (item.contains("write_limit")) {
        const json& limits = item.at("write_limit");
        const char* names[] = {"ram", "eeprom", "xram", "xeeprom"};
        for (std::size_t i = 0; i < 4; ++i) {
            config.writeLimit[i] = static_cast<std::uint16_t>(
                numberIn(limits, names[i], 0, 512, where + ".write_limit"));
        }
    }
    std::size_t index = 0;
    for (const json& content : item.value("memory", json::array())) {
        setup.contents.push_back(
            parseContent(content, where + ".memory[" + std::to_string(index++) + "]"));
    }
    // The logs are checked against the sizes parsed just above and placed by the layout number
    // from parseIdentity.
    if (item.contains("error_log")) {
        config.errorLog = parseLog(item.at("error_log"), config.sizes, false, setup.layoutNumber,
                                   setup.errorRecords, where + ".error_log");
    }
    if (item.contains("data_log")) {
        config.dataLog = parseLog(item.at("data_log"), config.sizes, true, setup.layoutNumber,
                                  setup.dataRecords, where + ".data_log");
        // The period is only read inside data_log: 60 s by default, at most a day, stored in
        // milliseconds.
        config.dataLogPeriod = millis(static_cast<std::int64_t>(
            numberIn(item.at("data_log"), "every_s", 60, 86400, where + ".data_log") * 1000));
    }
}

// A name the list file can carry: letters, digits and "_".
std::string symbolName(const json& item, const std::string& where) {
    const std::string name = item.value("name", std::string());
    // An empty name passes here; extraSymbols rejects it separately, while read-only ranges accept
    // it.
    const bool valid = name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                       });
    if (!valid) {
        reject(where + ".name: letters, digits and _ only (at most 40)");
    }
    return name;
}

// EEPROM that behaves like a controller's: writes that take time, ranges that refuse writes,
// a counter that runs by itself.
void parseLivingEeprom(const json& item, ControllerConfig& config, const std::string& where) {
    config.eepromWritePerByte =
        millis(static_cast<std::int64_t>(numberIn(item, "eeprom_write_ms", 0, 1000, where)));
    std::size_t index = 0;
    for (const json& range : item.value("read_only_eeprom", json::array())) {
        const std::string at = where + ".read_only_eeprom[" + std::to_string(index++) + "]";
        ReadOnlyRange readOnly;
        // The address is at most 0xFFFF and the length defaults to 1. The range must end inside
        // the EEPROM: 0xFF00 with length 0x100 needs an EEPROM of at least 0x10000 bytes.
        readOnly.address = static_cast<std::uint32_t>(numberIn(range, "address", 0, 0xFFFF, at));
        readOnly.length = static_cast<std::uint32_t>(numberIn(range, "length", 1, 0x10000, at));
        readOnly.name = symbolName(range, at);
        if (readOnly.length == 0 || readOnly.address + readOnly.length > config.sizes.eeprom) {
            reject(at + ": the range must hold a byte and lie inside the EEPROM");
        }
        config.readOnlyEeprom.push_back(std::move(readOnly));
    }
    if (item.contains("eeprom_counter")) {
        config.runCounterPeriod = millis(static_cast<std::int64_t>(
            numberIn(item.at("eeprom_counter"), "every_s", 10, 86400, where + ".eeprom_counter") *
            1000));
        // numberIn accepts 0, so a zero period is refused here.
        if (config.runCounterPeriod == 0) {
            reject(where + ".eeprom_counter.every_s: must not be 0");
        }
    }
}

ListFileGaps listFileGaps(const json& item, const std::string& where) {
    // Each known name maps to a member flag that it sets; a repeated name sets it again, and a
    // non-text entry is rejected.
    static const std::pair<const char*, bool ListFileGaps::*> kGaps[] = {
        {"eeprom_size", &ListFileGaps::eepromSize},     {"flash_size", &ListFileGaps::flashSize},
        {"test_mode_tag", &ListFileGaps::testModeTag},  {"pc_address", &ListFileGaps::pcAddress},
        {"mirror_tables", &ListFileGaps::mirrorTables},
    };
    ListFileGaps gaps;
    for (const json& name : item.value("list_file_lacks", json::array())) {
        const auto gap = std::find_if(std::begin(kGaps), std::end(kGaps), [&](const auto& known) {
            return name.is_string() && name.get<std::string>() == known.first;
        });
        if (gap == std::end(kGaps)) {
            reject(where +
                   ".list_file_lacks: expected eeprom_size, flash_size, test_mode_tag, "
                   "pc_address or mirror_tables");
        }
        gaps.*(gap->second) = true;
    }
    return gaps;
}

// Other firmwares the station can be rebooted into: a checksum, or {"checksum", "layout"}.
std::vector<Firmware> otherFirmware(const json& item, unsigned layout, const std::string& where) {
    std::vector<Firmware> firmwares;
    std::size_t index = 0;
    // An entry is either a bare checksum or an object. An object without layout takes the
    // station's layout, and one without checksum passes null, which is rejected.
    for (const json& entry : item.value("firmware", json::array())) {
        const std::string at = where + ".firmware[" + std::to_string(index++) + "]";
        const bool object = entry.is_object();
        const json& checksum = object ? entry.value("checksum", json()) : entry;
        firmwares.push_back(
            {checksumIn(checksum, at + ".checksum"),
             VariableLayout::numbered(object ? layoutIn(entry, layout, at) : layout)});
    }
    return firmwares;
}

SymbolKind symbolKind(const json& value, const std::string& where) {
    static const std::pair<const char*, SymbolKind> kKinds[] = {
        {"data", SymbolKind::Data}, {"const", SymbolKind::Constant}, {"bit", SymbolKind::Bit}};
    for (const auto& [name, kind] : kKinds) {
        if (value.is_string() && value.get<std::string>() == name) {
            return kind;
        }
    }
    reject(where + ": expected data, const or bit");
}

// Names the scenario adds to the list file: {"name": "W1", "kind": "data", "address": "0x100"}.
std::vector<NamedSymbol> extraSymbols(const json& item, const std::string& where) {
    std::vector<NamedSymbol> symbols;
    std::size_t index = 0;
    for (const json& entry : item.value("symbols", json::array())) {
        const std::string at = where + ".symbols[" + std::to_string(index++) + "]";
        // kind defaults to data and the address may not exceed 0xFFFF.
        NamedSymbol symbol{symbolName(entry, at), symbolKind(entry.value("kind", json("data")), at + ".kind"),
                           static_cast<std::uint32_t>(numberIn(entry, "address", 0, 0xFFFF, at))};
        if (symbol.name.empty()) {
            reject(at + ".name: missing");
        }
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

void parseListFile(const json& item, StationSetup& setup, const std::string& where) {
    setup.symbols = extraSymbols(item, where);
    setup.listChecksum = listChecksumNamed(item, where);
    setup.listFileLacks = listFileGaps(item, where);
    // Depends on setup.layoutNumber, which parseIdentity has already set.
    setup.config.otherFirmware = otherFirmware(item, setup.layoutNumber, where);
}

// What the station does on the line by itself: live values, polls, identity questions, faults.
void parseOwnTraffic(const json& item, StationSetup& setup, const std::string& where) {
    setup.live = item.value("live", std::string());
    // Any live value other than boiler or room-unit is rejected; an absent key passes.
    if (!setup.live.empty() && setup.live != "boiler" && setup.live != "room-unit") {
        reject(where + ".live: expected boiler or room-unit");
    }
    // polls defaults to 0 and asks_pc is set only when given, both at most 0xFD; the asking period
    // defaults to 30 s, at most an hour.
    setup.polls = static_cast<std::uint8_t>(numberIn(item, "polls", 0, 0xFD, where));
    if (item.contains("asks_pc")) {
        setup.asksPc = static_cast<std::uint8_t>(numberIn(item, "asks_pc", 0, 0xFD, where));
    }
    setup.asksPcPeriod = millis(
        static_cast<std::int64_t>(numberIn(item, "asks_pc_every_s", 30, 3600, where)) * 1000);
    std::size_t faultIndex = 0;
    for (const json& fault : item.value("faults", json::array())) {
        setup.faults.push_back(
            parseFault(fault, where + ".faults[" + std::to_string(faultIndex++) + "]"));
    }
}

// The helpers run in this order because later ones read the layout number and memory sizes that
// earlier ones set.
StationSetup parseStation(const json& item, std::size_t index, const std::string& where) {
    if (!item.is_object()) {
        reject(where + ": expected an object");
    }
    StationSetup setup;
    parseIdentity(item, setup, index, where);
    parseBehaviour(item, setup.config, where);
    parseMemories(item, setup, where);
    parseLivingEeprom(item, setup.config, where);
    parseListFile(item, setup, where);
    parseOwnTraffic(item, setup, where);
    return setup;
}

}  // namespace

ClockTime parseClockTime(const std::string& text) {
    ClockTime clock;
    if (text == "now") {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        // gmtime_r fills the fields from the current time, as UTC.
        gmtime_r(&now, &utc);
        // tm_sec may be 60 in a leap second, so seconds are capped at 59 to stay inside the range
        // checked below.
        return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour,        utc.tm_min,     std::min(utc.tm_sec, 59)};
    }
    // The trailing %c fills end only when text follows the seconds, making seven fields and a
    // rejection.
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

// Accepts COM1 to COM31 exactly as written: "COM07", "COM32" and "com5" are all refused.
bool isComPortName(const std::string& name) {
    // A '0' straight after COM rules out COM0 and leading zeros.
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
    // JSON type errors in the values, such as a clock given as a number, are caught below and
    // reported as ScenarioError.
    try {
        const std::string protocol = root.value("protocol", std::string("bus"));
        if (protocol != "bus" && protocol != "point-to-point") {
            reject("scenario.protocol: expected bus or point-to-point");
        }
        scenario.pointToPoint = protocol == "point-to-point";
        scenario.line.baud = static_cast<int>(numberIn(root, "baud", 1200, 1'000'000, "scenario"));
        // Stop bits default to 2 on a bus and to 1 point-to-point, and may not exceed 2.
        scenario.line.stopBits = static_cast<int>(
            numberIn(root, "stop_bits", scenario.pointToPoint ? 1 : 2, 2, "scenario"));
        if (scenario.line.baud == 0 || scenario.line.stopBits == 0) {
            reject("scenario: baud and stop_bits must not be 0");
        }
        if (root.contains("clock")) {
            scenario.clock = parseClockTime(root.at("clock").get<std::string>());
        }
        for (const json& port : root.value("ports", json::array())) {
            // A port defaults to COM7, with echo on for a bus and off point-to-point.
            scenario.ports.push_back({port.value("name", std::string("COM7")),
                                      flagIn(port, "echo", !scenario.pointToPoint, "port")});
            if (!isComPortName(scenario.ports.back().name)) {
                reject("port name \"" + scenario.ports.back().name + "\": expected COM1 to COM31");
            }
        }
        std::set<std::uint8_t> addresses;
        std::size_t index = 0;
        for (const json& station : root.value("stations", json::array())) {
            StationSetup setup =
                parseStation(station, index, "stations[" + std::to_string(index) + "]");
            ++index;
            setup.pointToPoint = scenario.pointToPoint;
            // A second station at an address already taken is rejected.
            if (!addresses.insert(setup.config.address).second) {
                reject("two stations at address " + std::to_string(setup.config.address));
            }
            scenario.stations.push_back(std::move(setup));
        }
    } catch (const json::exception& error) {
        reject(std::string("unexpected value: ") + error.what());
    }
    // Checked after the loop, so a point-to-point scenario with no stations is rejected too.
    if (scenario.pointToPoint && scenario.stations.size() != 1) {
        reject("a point-to-point line has exactly one station");
    }
    return scenario;
}

Scenario loadScenarioFile(const std::string& path) {
    // Opened in binary and read whole into a string before parsing.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reject("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScenario(text.str());
}

}  // namespace orvane::sim
