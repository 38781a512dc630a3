#include "line_tally.h"

#include <cstdio>
#include <optional>
#include <string>

#include "frame.h"

namespace orvane::bench {
namespace {

// "AB CD EF" holds three bytes.
std::uint32_t hexPairs(const std::string& text) {
    std::uint32_t pairs = 0;
    for (std::size_t at = text.find_first_not_of(' '); at != std::string::npos;
         at = text.find_first_not_of(' ', at + 2)) {
        ++pairs;
    }
    return pairs;
}

struct TraceLine {
    bool decoded = false;  // a good frame, with its header fields below
    unsigned da = 0;
    unsigned sa = 0;
    unsigned obj = 0;
    std::uint32_t bytes = 0;
};

// One line of the trace: "  1.234  DA=64 SA=0E OBJ=01 READ_RAM   D=00 10 00 02", or a
// damaged frame ("bad check byte: ...") or a dropped one ("dropped after a gap: ...") with
// its raw bytes. Nothing for any other line.
std::optional<TraceLine> parseLine(const std::string& line) {
    TraceLine parsed;
    double seconds = 0;
    if (std::sscanf(line.c_str(), "%lf DA=%x SA=%x OBJ=%x", &seconds, &parsed.da, &parsed.sa,
                    &parsed.obj) == 4) {
        const std::size_t data = line.find(" D=");
        if (data == std::string::npos) {
            return std::nullopt;
        }
        parsed.decoded = true;
        parsed.bytes =
            static_cast<std::uint32_t>(sim::kFrameOverhead) + hexPairs(line.substr(data + 3));
        return parsed;
    }
    for (const char* marker : {"bad check byte: ", "dropped after a gap: "}) {
        if (const std::size_t at = line.find(marker); at != std::string::npos) {
            parsed.bytes = hexPairs(line.substr(at + std::string(marker).size()));
            return parsed;
        }
    }
    return std::nullopt;
}

}  // namespace

LineTally tallyTrace(std::istream& trace, std::uint8_t pc, std::uint8_t station,
                     std::uint32_t lastAnswer) {
    LineTally tally;
    for (std::string line; tally.answers < lastAnswer && std::getline(trace, line);) {
        const auto parsed = parseLine(line);
        if (!parsed) {
            continue;
        }
        ++tally.frames;
        tally.bytes += parsed->bytes;
        if (!parsed->decoded) {
            continue;
        }
        if (parsed->sa == pc && parsed->da == station && (parsed->obj & 1) != 0) {
            ++tally.requests;
        } else if (parsed->sa == station && parsed->da == pc) {
            ++tally.answers;
        }
    }
    return tally;
}

}  // namespace orvane::bench
