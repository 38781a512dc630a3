/*
 * Parses and runs one-line control commands against a bus: execute splits off the command word,
 * picks a handler from a fixed name table, and lets that handler read its own arguments from the
 * stream. Handlers find their target with station, which finds controllers only, or firmware,
 * which also reaches the point-to-point device at address 0. They then read or write memory,
 * inject faults, query state or reboot. Argument problems are thrown as CommandError and turned
 * into an "error:" reply by execute. The trace command owns a file and a wire observer, which the
 * destructor removes.
 */
#include "control.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace orvane::sim {

namespace {

// Kept private to this file so that execute catches argument errors only, and lets other runtime
// errors from the bus propagate.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::uint64_t parseNumber(const std::string& text, std::uint64_t max, const char* what) {
    // A 0x or 0X prefix selects base 16, but only when digits follow it; a bare "0x" is parsed as
    // decimal and rejected. Example: "0x1F" gives 31, "31" gives 31, and "31z" fails because end
    // stops before the z.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // An empty digit run, a value too big for 64 bits (from_chars reports out of range), trailing
    // characters, or anything above max all give the same "bad <what>" error.
    if (first == last || error != std::errc() || end != last || value > max) {
        throw CommandError(std::string("bad ") + what + " '" + text + "'");
    }
    return value;
}

// Running out of words is reported as "missing", which keeps it distinct from a word that is
// present but malformed.
std::string word(std::istream& args, const char* what) {
    std::string text;
    if (!(args >> text)) {
        throw CommandError(std::string("missing ") + what);
    }
    return text;
}

std::uint64_t number(std::istream& args, std::uint64_t max, const char* what) {
    return parseNumber(word(args, what), max, what);
}

// Names match exactly and are case-sensitive; anything else throws with the list of accepted
// names.
MemoryType memoryType(const std::string& name) {
    static const std::pair<const char*, MemoryType> kTypes[] = {
        {"ram", MemoryType::Ram},     {"eeprom", MemoryType::Eeprom},
        {"xram", MemoryType::Xram},   {"xeeprom", MemoryType::Xeeprom},
        {"flash", MemoryType::Flash},
    };
    for (const auto& [text, type] : kTypes) {
        if (name == text) {
            return type;
        }
    }
    throw CommandError("memory type must be ram, eeprom, xram, xeeprom or flash");
}

}  // namespace

// The trace observer's lambda captures this, so it is removed here only if one was registered;
// otherwise the wire could call into a destroyed object.
ControlCommands::~ControlCommands() {
    if (traceObserver_ != 0) {
        bus_.wire().unobserve(traceObserver_);
    }
}

const char* ControlCommands::help() {
    return "ok commands: peek ADDR TYPE ADDRESS LENGTH | poke ADDR TYPE ADDRESS BYTE... | "
           "fault ADDR KIND [CODE|any] [PARAM] [once|always] (KIND: bad-check gap silence late "
           "nack ack-no-store length interloper) | clear-faults ADDR | counters ADDR | "
           "heard SOURCE [CODE] | freeze ADDR [on|off] | token ADDR | master-disable ADDR | "
           "reboot ADDR [CHECKSUM] | break | lose-port NAME | return-port NAME | trace FILE|off";
}

std::string ControlCommands::execute(std::string_view line) {
    std::istringstream args{std::string(line)};
    std::string command;
    if (!(args >> command)) {
        return "error: empty command";
    }
    using Handler = std::string (ControlCommands::*)(std::istream&);
    static const std::pair<const char*, Handler> kCommands[] = {
        {"help", &ControlCommands::helpCommand},
        {"peek", &ControlCommands::peek},
        {"poke", &ControlCommands::poke},
        {"fault", &ControlCommands::fault},
        {"clear-faults", &ControlCommands::clearFaults},
        {"counters", &ControlCommands::counters},
        {"token", &ControlCommands::token},
        {"master-disable", &ControlCommands::masterDisable},
        {"reboot", &ControlCommands::reboot},
        {"break", &ControlCommands::lineBreak},
        {"lose-port", &ControlCommands::losePort},
        {"return-port", &ControlCommands::returnPort},
        {"trace", &ControlCommands::trace},
        {"heard", &ControlCommands::heard},
        {"freeze", &ControlCommands::freeze},
    };
    try {
        // The table is searched in order. Each handler reads only the arguments it needs, so any
        // words left after it finishes are ignored.
        for (const auto& [name, handler] : kCommands) {
            if (command == name) {
                return (this->*handler)(args);
            }
        }
        return "error: unknown command '" + command + "' (try help)";
    } catch (const CommandError& error) {
        return std::string("error: ") + error.what();
    }
}

Controller& ControlCommands::station(std::istream& args) {
    // Addresses above 0xFD are refused before the lookup. bus_.controller searches only the
    // controller list, and the point-to-point device is not part of it.
    const auto address = static_cast<std::uint8_t>(number(args, 0xFD, "station address"));
    Controller* controller = bus_.controller(address);
    if (controller == nullptr) {
        throw CommandError("no station at address " + std::to_string(address));
    }
    return *controller;
}

// Unlike station, this falls back to the point-to-point device's core when the address is 0. That
// lets peek, poke, reboot and master-disable reach that device as well.
ControllerCore& ControlCommands::firmware(std::istream& args) {
    const auto address = static_cast<std::uint8_t>(number(args, 0xFD, "station address"));
    ControllerCore* core = bus_.core(address);
    if (core == nullptr) {
        throw CommandError("no station at address " + std::to_string(address));
    }
    return *core;
}

std::string ControlCommands::peek(std::istream& args) {
    ControllerCore& core = firmware(args);
    const MemoryType type = memoryType(word(args, "memory type"));
    const auto address = number(args, 0xFFFFFFFF, "address");
    // Length is capped at 4096. A zero length still has its range checked through read, but a
    // valid one answers a bare "ok" with no data.
    const auto length = number(args, 4096, "length");
    auto bytes = core.memories().read(type, address, length);
    if (!bytes) {
        return "error: range outside the memory";
    }
    return length == 0 ? "ok" : "ok " + hexBytes(*bytes);
}

std::string ControlCommands::poke(std::istream& args) {
    ControllerCore& core = firmware(args);
    const MemoryType type = memoryType(word(args, "memory type"));
    const auto address = number(args, 0xFFFFFFFF, "address");
    Bytes bytes;
    // Each remaining word is read as a hex byte without prefix, so "1F" becomes 0x1F. No words at
    // all means an empty write.
    for (std::string text; args >> text;) {
        bytes.push_back(static_cast<std::uint8_t>(parseNumber("0x" + text, 0xFF, "byte")));
    }
    if (!core.memories().write(type, address, bytes)) {
        return "error: range outside the memory";
    }
    // The written range is passed to mirrorEeprom only after the write succeeded, and only for
    // EEPROM on stations configured with autoMirror.
    if (type == MemoryType::Eeprom && core.config().autoMirror) {
        core.mirrorEeprom(address, bytes.size());
    }
    return "ok";
}

// Optional arguments are positional: first an object code (or any, which leaves obj unset), then a
// signed parameter, then once or always. Each field left out keeps the Fault default. Example:
// "fault 5 late 0x10 200 always" sets obj 0x10, param 200 and always.
std::string ControlCommands::fault(std::istream& args) {
    Controller& controller = station(args);
    Fault fault;
    const std::string kind = word(args, "fault kind");
    const auto parsed = faultKindNamed(kind);
    if (!parsed) {
        throw CommandError("unknown fault '" + kind + "'");
    }
    fault.kind = *parsed;
    std::string text;
    if (args >> text && text != "any") {
        fault.obj = static_cast<std::uint8_t>(parseNumber(text, 0xFF, "object code"));
    }
    // Once an extraction fails the stream stays failed, so every later optional field is skipped
    // as well.
    if (args >> text) {
        // The sign is stripped before parseNumber, which accepts unsigned digits only, and applied
        // afterwards. With the 60000 cap, param stays within -60000..60000; a lone "-" fails as an
        // empty number.
        const bool negative = !text.empty() && text[0] == '-';
        const auto magnitude =
            static_cast<int>(parseNumber(negative ? text.substr(1) : text, 60000, "parameter"));
        fault.param = negative ? -magnitude : magnitude;
    }
    if (args >> text) {
        if (text != "once" && text != "always") {
            throw CommandError("expected once or always");
        }
        fault.always = text == "always";
    }
    controller.faults().add(fault);
    return "ok";
}

std::string ControlCommands::counters(std::istream& args) {
    const Controller::Counters& c = station(args).counters();
    std::ostringstream out;
    out << "ok heard=" << c.framesHeard << " bad=" << c.badFramesHeard
        << " answers=" << c.answersSent << " nacks=" << c.nacksSent << " faults=" << c.faultsMade;
    return out.str();
}

// The good frames heard from a station (the PC included), of one object code or of all:
// "ok count=N da=DD obj=OO data=..." with the last of them, "ok count=0" when none.
std::string ControlCommands::heard(std::istream& args) {
    // Unlike station lookups, this accepts values up to 0xFF and needs no station to exist at that
    // address.
    const auto source = static_cast<std::uint8_t>(number(args, 0xFF, "source address"));
    std::optional<std::uint8_t> obj;
    std::string text;
    if (args >> text) {
        obj = static_cast<std::uint8_t>(parseNumber(text, 0xFF, "object code"));
    }
    const auto record = bus_.heard().from(source, obj);
    if (!record) {
        return "ok count=0";
    }
    // snprintf never writes past the 48 bytes and truncates if the text would not fit; the data
    // bytes are appended afterwards as a std::string.
    char head[48];
    std::snprintf(head, sizeof head, "ok count=%u da=%02X obj=%02X data=", record->count,
                  record->last.da, record->last.obj);
    return head + hexBytes(record->last.data);
}

std::string ControlCommands::freeze(std::istream& args) {
    Controller& controller = station(args);
    std::string text = "on";
    // If no word follows, the extraction leaves text unchanged, so freeze without an argument
    // means on.
    args >> text;
    if (text != "on" && text != "off") {
        throw CommandError("expected on or off");
    }
    controller.setFrozen(text == "on");
    return "ok";
}

std::string ControlCommands::token(std::istream& args) {
    // Only master stations have a TokenMaster; for any other station the reply is an error line
    // rather than a thrown CommandError.
    TokenMaster* master = station(args).master();
    if (master == nullptr) {
        return "error: not a master";
    }
    std::ostringstream out;
    out << "ok link=" << master->linkState() << " next=" << int(master->nextMaster())
        << " held=" << (master->holdsToken() ? 1 : 0);
    return out.str();
}

std::string ControlCommands::reboot(std::istream& args) {
    ControllerCore& core = firmware(args);
    std::optional<std::uint32_t> checksum;
    std::string text;
    if (args >> text) {
        checksum = static_cast<std::uint32_t>(parseNumber(text, 0xFFFFFFFF, "checksum"));
        // Zero and all-ones are refused as checksums. Without the argument, reboot receives
        // nullopt.
        if (*checksum == 0 || *checksum == 0xFFFFFFFF) {
            throw CommandError("a firmware checksum is never 0 or FFFFFFFF");
        }
    }
    // The reboot is stamped with the wire's current time, virtual in tests and real in the runner.
    core.reboot(bus_.wire().now(), checksum);
    return "ok";
}

std::string ControlCommands::trace(std::istream& args) {
    const std::string target = word(args, "trace file or off");
    // Any previous trace is stopped first. The observer is removed before trace_ is reset, so the
    // wire never calls into a deleted LineTrace. "off" then just leaves tracing stopped.
    if (traceObserver_ != 0) {
        bus_.wire().unobserve(traceObserver_);
        traceObserver_ = 0;
    }
    trace_.reset();
    traceFile_.close();
    if (target == "off") {
        return "ok";
    }
    // The file is truncated, and a failed open returns with tracing left off and no observer
    // registered.
    traceFile_.open(target, std::ios::trunc);
    if (!traceFile_) {
        return "error: cannot write " + target;
    }
    trace_ = std::make_unique<LineTrace>(traceFile_, LineTrace::Style::Frames, bus_.wire().baud());
    // The id is kept so that a later trace command and the destructor can remove this observer;
    // the code treats 0 as no observer.
    traceObserver_ =
        bus_.wire().observe([this](std::uint8_t byte, Micros at) { trace_->byte(byte, at); });
    return "ok";
}

std::string ControlCommands::helpCommand(std::istream&) {
    return help();
}

std::string ControlCommands::clearFaults(std::istream& args) {
    station(args).faults().clear();
    return "ok";
}

std::string ControlCommands::masterDisable(std::istream& args) {
    firmware(args).disableMaster();
    return "ok";
}

std::string ControlCommands::lineBreak(std::istream&) {
    bus_.wire().sendBreak();
    return "ok";
}

std::string ControlCommands::losePort(std::istream& args) {
    return port(args, true);
}

std::string ControlCommands::returnPort(std::istream& args) {
    return port(args, false);
}

// The name is read before the ports_ check. Without a PortSwitch, lose-port and return-port always
// answer with an error.
std::string ControlCommands::port(std::istream& args, bool lose) {
    const std::string name = word(args, "port name");
    if (ports_ == nullptr) {
        return "error: no ports on this bus";
    }
    const bool done = lose ? ports_->losePortNow(name) : ports_->returnPortNow(name);
    return done ? "ok"
                : "error: no such port, or it is already " + std::string(lose ? "lost" : "there");
}

}  // namespace orvane::sim
