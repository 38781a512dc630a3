/*
 * Fills a controller's flash logs with a deterministic past and later appends samples taken from
 * its live RAM. writeLogHistory writes error records about a day and a half apart and data records
 * 900 s apart, both ending at kHistoryEnd, through a LogRing over the flash area. dataRecord
 * builds either the version-0 or the version-1 record layout from a callable giving 60 values per
 * block. appendLiveSample resumes the ring after its newest record and stamps the new record with
 * the RTC bytes held in RAM.
 */
#include "log_history.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::sim {

namespace {

// The history ends on 2025-11-30 12:00:00 in the logs' calendar.
constexpr std::uint32_t kHistoryEnd = 25 * 32140800u + 10 * 2678400u + 29 * 86400u + 12 * 3600u;

std::uint8_t temperatureByte(double celsius) {
    // Half-degree steps clamped to 0..126 degC: 62.5 gives 125, and any negative value gives 0.
    return static_cast<std::uint8_t>(std::clamp(celsius * 2.0, 0.0, 252.0));
}

// Operating values of sample n: a boiler cycling between heating and standby.
std::array<std::uint8_t, 60> operatingValues(std::uint32_t n, std::uint32_t block) {
    std::array<std::uint8_t, 60> values{};
    // The phase depends on both sample and block, so the blocks of one record differ. The burner
    // counts as on while sin(phase) > -0.2.
    const double phase = static_cast<double>(n * 4 + block) * 0.37;
    const bool burning = std::sin(phase) > -0.2;
    const double flow = burning ? 62.0 + 8.0 * std::sin(phase * 1.7) : 41.0;
    values[0] = temperatureByte(flow);
    values[1] = temperatureByte(flow - 12.0);
    values[2] = temperatureByte(54.0 + 3.0 * std::cos(phase));
    values[3] = temperatureByte(8.0 + 4.0 * std::sin(phase / 9.0));
    values[4] = burning ? 1 : 0;
    values[5] = burning ? static_cast<std::uint8_t>(55 + 20 * std::sin(phase)) : 0;
    values[6] = burning ? 0x03 : 0x00;
    values[7] = 148;
    // Bytes 8 to 58 get a filler pattern. The last byte stays 0 because the loop stops one short
    // of the end.
    for (std::size_t i = 8; i < values.size() - 1; ++i) {
        values[i] = static_cast<std::uint8_t>((i * 7 + n) % 200);
    }
    return values;
}

void writeErrors(ControllerCore& core, std::uint32_t count) {
    const LogGeometry& log = core.config().errorLog;
    LogRing ring(core.memories().area(MemoryType::Flash), log);
    const auto& errors = firmwareErrors();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Records are written oldest first. With count = 4, record 0 is 4 × 129600 = 518400 s old,
        // and later records get up to 7200 s of jitter. The error is picked as (i*5 + i/3) modulo
        // the table size.
        const std::uint32_t age = (count - i) * 86400u * 3 / 2 + (i * 3917u) % 7200u;
        ring.append(
            errorLogRecord(log, kHistoryEnd - age, errors[(i * 5 + i / 3) % errors.size()].number));
    }
}

// A data-log record in the layout of the log's version; `values(block)` gives each block.
template <class Values>
Bytes dataRecord(const LogGeometry& log, std::uint32_t timestamp, Values values) {
    constexpr std::uint16_t kStep = 60;
    if (log.version == 0) {
        // Version 0: 5-byte blocks after an 8-byte header, each taking the first five values. A
        // record size of 48 gives 8 blocks.
        std::vector<std::array<std::uint8_t, 5>> blocks((log.recordSize - 8) / 5);
        for (std::uint32_t b = 0; b < blocks.size(); ++b) {
            const std::array<std::uint8_t, 60> block = values(b);
            std::copy(block.begin(), block.begin() + 5, blocks[b].begin());
        }
        return dataLogRecordV0(log, timestamp, blocks);
    }
    // Version 1: 62 bytes per block after 4 bytes, so a record size of 128 gives 2 blocks of 60
    // values each.
    std::vector<std::array<std::uint8_t, 60>> blocks((log.recordSize - 4) / 62);
    for (std::uint32_t b = 0; b < blocks.size(); ++b) {
        blocks[b] = values(b);
    }
    return dataLogRecordV1(log, timestamp, kStep, blocks);
}

bool holdsSamples(const LogGeometry& log) {
    // 13 bytes is the smallest version-0 record that holds one block (8 + 5).
    return log.present() && log.recordSize >= 13;
}

void writeSamples(ControllerCore& core, std::uint32_t count) {
    const LogGeometry& log = core.config().dataLog;
    LogRing ring(core.memories().area(MemoryType::Flash), log);
    for (std::uint32_t n = 0; n < count; ++n) {
        // The last sample, n = count - 1, lies 900 s before kHistoryEnd.
        const std::uint32_t timestamp = kHistoryEnd - (count - n) * 900u;
        ring.append(dataRecord(log, timestamp,
                               [n](std::uint32_t block) { return operatingValues(n, block); }));
    }
}

std::uint32_t clockTimestamp(const ControllerCore& core) {
    const Bytes& ram = core.memories().area(MemoryType::Ram);
    const std::size_t at = core.config().layout.rtcYear;
    // Six clock bytes (year offset from 2000, month, day, hour, minute, second) must fit in RAM.
    // Otherwise the record falls back to kHistoryEnd.
    if (at + 6 > ram.size()) {
        return kHistoryEnd;
    }
    return logTimestamp(2000 + ram[at], ram[at + 1], ram[at + 2], ram[at + 3], ram[at + 4],
                        ram[at + 5]);
}

}  // namespace

const std::vector<NamedError>& firmwareErrors() {
    static const std::vector<NamedError> errors{
        {1, "E_IGNITION_FAILURE"}, {4, "E_FLOW_SENSOR"}, {7, "E_LOW_WATER_PRESSURE"},
        {12, "E_FLAME_LOSS"},      {21, "E_FAN_SPEED"},  {30, "E_OVERHEAT"},
        {44, "E_RETURN_SENSOR"},
    };
    return errors;
}

void writeLogHistory(ControllerCore& core, std::uint32_t errors, std::uint32_t samples) {
    // Error records are written only when the error log exists. Samples are written only when the
    // data log can hold a block.
    if (core.config().errorLog.present()) {
        writeErrors(core, errors);
    }
    if (holdsSamples(core.config().dataLog)) {
        writeSamples(core, samples);
    }
}

void appendLiveSample(ControllerCore& core) {
    const LogGeometry& log = core.config().dataLog;
    if (!holdsSamples(log)) {
        return;
    }
    const std::size_t live = core.config().layout.live;
    const Bytes& ram = core.memories().area(MemoryType::Ram);
    std::array<std::uint8_t, 60> values{};
    // Copies up to 60 bytes from the live base. The copy stops at the end of RAM and leaves the
    // rest zero.
    for (std::size_t i = 0; i < values.size() && live + i < ram.size(); ++i) {
        values[i] = ram[live + i];
    }
    // Resuming places the record after the newest one already in flash.
    LogRing ring = LogRing::resume(core.memories().area(MemoryType::Flash), log);
    // Every block of the record gets the same snapshot.
    ring.append(dataRecord(log, clockTimestamp(core), [&values](std::uint32_t) { return values; }));
}

}  // namespace orvane::sim
