/*
 * Turns one data byte into the text of its column's value type. valueText sends error numbers
 * (type 8) to the list file's names and types 10 to 14 through guardedValue, which names 253 to
 * 255 before formatting as the base type. All others go to plainValue: fixed scalings for types 1
 * to 7 and 15, then the flag-set and state tables, then plain decimal.
 */
#include "value_text.h"

#include <array>
#include <charconv>
#include <string_view>

namespace nvscan {
namespace {

using Names8 = std::array<std::string_view, 8>;  // bit 0 first; empty: no name

// Flag-set types and the names of their bits.
constexpr std::array<std::pair<unsigned, Names8>, 8> kFlagSets = {{
    {16, {"CH-demand", "DHW-demand", "ALEG-demand", "PreHeat-demand", "Error"}},
    {18, {"Lockout", "Blocking", "Warning", "General", "CH", "CC", "DHW", "ChCcTransport"}},
    {19, {"FP", "CH", "CC", "DHW", "AL", "Preheat", "FDP"}},
    {20,
     {"DhwTempOut", "DhwTransport", "ChCcTempOut", "ChCcTransport", "HeatingSupplyTempOut",
      "CoolingSupplyTempOut", "PrimaryBooster", "DhwBooster"}},
    {21,
     {"PrimaryEnable", "ContinuousPower", "ChDhwTempOut", "DisinfectBooster", "LtvChCcTempOut"}},
    {22, {"DHW+CH", "CH+Preheat", "Ch+Aleg", "DHW+FDP", "DHW+CC", "CC+Preheat", "CC+Aleg"}},
    {23, {"PrimSupplyComp", "PrimReturnComp", "ChSetpLimit", "LowerSetpoint"}},
    {24,
     {"PrimSupplyComp", "PrimReturnComp", "MinMaxSetpLimit", "DeltaTValveCtrl", "CondensProtect"}},
}};

// State types and the names of their values 0, 1, 2, ...; empty: no name.
constexpr std::array<std::pair<unsigned, Names8>, 4> kStates = {{
    {9, {"Open", "Closed", "", "Init"}},  // contacts
    {17, {"Idle", "Request", "Demand", "PostCirculation", "Off", "PreCirculation"}},
    {25, {"Off", "Cool", "LTV", "Detection"}},
    {26, {"Off", "Waiting", "Blocked", "Boost"}},
}};

// Types 10-14 are types 3, 4, 5, 6 and 9 with three reserved values on top.
constexpr unsigned kFirstGuardedType = 10;
// Indexed by type - 10, so type 12 is formatted as type 5.
constexpr std::array<unsigned, 5> kGuardedBaseTypes = {3, 4, 5, 6, 9};

template <std::size_t N>
const Names8* findNames(const std::array<std::pair<unsigned, Names8>, N>& table, unsigned type) {
    for (const auto& [t, names] : table) {
        if (t == type) {
            return &names;
        }
    }
    return nullptr;
}

std::string decimal(unsigned v) {
    return std::to_string(v);
}

// "%.1f" with a point whatever the process locale.
std::string oneDecimal(double x) {
    // to_chars does not consult the locale, and 32 chars hold any value these scalings produce
    // from one byte.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string bits(std::uint8_t v) {
    std::string text = "0b";
    for (int bit = 7; bit >= 0; --bit) {
        // Highest bit first: 3 gives "0b00000011".
        text += (v >> bit) & 1 ? '1' : '0';
    }
    return text;
}

std::string hex(std::uint8_t v) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return std::string("0x") + digits[v >> 4] + digits[v & 0xF];
}

std::string flagSet(std::uint8_t v, const Names8& names) {
    std::string text = bits(v) + ": ";
    bool any = false;
    // Names run from the highest set bit down, joined by " | ", and bits without a name are
    // skipped; with type 16, 3 gives "0b00000011: DHW-demand | CH-demand" and 0 gives "0b00000000:
    // -".
    for (int bit = 7; bit >= 0; --bit) {
        if ((v >> bit) & 1 && !names[bit].empty()) {
            text += any ? " | " : "";
            text += names[bit];
            any = true;
        }
    }
    return any ? text : text + "-";
}

std::string state(std::uint8_t v, const Names8& names) {
    // Values from 8 up, or without a name, give "-"; with type 9, 2 gives "-" and 3 gives "3:
    // Init".
    if (v >= names.size() || names[v].empty()) {
        return "-";
    }
    return decimal(v) + ": " + std::string(names[v]);
}

std::string errorNumber(std::uint8_t v, const ErrorNames& names) {
    // 255 reads "No error"; any other number is looked up in the list file's names.
    return decimal(v) + ": " + (v == kNoError ? std::string("No error") : names[v]);
}

std::string plainValue(unsigned type, std::uint8_t v) {
    switch (type) {
        case 1:
            return bits(v);
        case 2:
            return hex(v);
        case 3:
            // Example: 120 gives 50.0 as type 3, 20.0 as type 4 and 12.0 as types 5 and 6.
            return oneDecimal(v * 0.5 - 10);
        case 4:
            return oneDecimal(v * 0.5 - 40);
        case 5:
        case 6:
            return oneDecimal(v / 10.0);
        case 7:
            // Bytes above 200 read "NA"; 200 gives 100.0.
            return v <= 200 ? oneDecimal(v * 0.5) : "NA";
        case 15:
            // Example: 120 gives 60.0 and 0 gives -60.0.
            return oneDecimal(v - 60.0);
        default:
            break;
    }
    if (const Names8* names = findNames(kFlagSets, type)) {
        return flagSet(v, *names);
    }
    if (const Names8* names = findNames(kStates, type)) {
        return state(v, *names);
    }
    return decimal(v);
}

std::string guardedValue(unsigned type, std::uint8_t v) {
    // These three codes read the same for every guarded type; other bytes go through the base
    // type's formatting.
    switch (v) {
        case 253:
            return "Init";
        case 254:
            return "Error";
        case 255:
            return "NA";
        default:
            return plainValue(kGuardedBaseTypes[type - kFirstGuardedType], v);
    }
}

}  // namespace

std::string valueText(unsigned type, std::uint8_t v, const ErrorNames& errorNames) {
    if (type == kErrorNumberType) {
        return errorNumber(v, errorNames);
    }
    // Types 10 to 14 inclusive.
    if (type >= kFirstGuardedType && type < kFirstGuardedType + kGuardedBaseTypes.size()) {
        return guardedValue(type, v);
    }
    return plainValue(type, v);
}

}  // namespace nvscan
