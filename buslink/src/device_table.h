// What the library knows of every station: its identity (firmware checksum and device
// group), the largest write per memory type, and when it last answered. Written by the
// worker, read and cleared by callers; each value is read and written whole.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "clock.h"

namespace buslink {

class DeviceTable {
public:
    static constexpr size_t kStations = 256;
    static constexpr size_t kMemoryTypes = 4;
    static constexpr uint32_t kOwnChecksum = 0xAAAAAAAA;
    static constexpr uint16_t kOwnGroup = 0x0900;
    static constexpr uint16_t kGroupRefused = 0x00AA;  // the station NACKs READ_GROUP

    uint16_t group(uint8_t station) const { return entries_[station].group.load(); }
    uint32_t checksum(uint8_t station) const { return entries_[station].checksum.load(); }
    void setGroup(uint8_t station, uint16_t group) { entries_[station].group.store(group); }
    void setChecksum(uint8_t station, uint32_t sum) { entries_[station].checksum.store(sum); }

    // Largest number of bytes per write frame; a stored 0 counts as 255.
    uint8_t writeSize(uint8_t station, uint8_t type) const;
    void setWriteSize(uint8_t station, uint8_t type, uint8_t size) {
        entries_[station].writeSize[type].store(size);
    }

    Millis lastAnswer(uint8_t station) const { return entries_[station].lastAnswer.load(); }
    void setLastAnswer(uint8_t station, Millis at) { entries_[station].lastAnswer.store(at); }

    // The two halves of a station's identity. A half the station refused (a NACK, a short
    // answer or a zero value) is not asked for again until the station is cleared.
    enum class Half : uint8_t { Checksum = 1, Group = 2 };
    static constexpr Millis kQuestionSpacing = 1000;  // identity questions to one station
    void refuse(uint8_t station, Half half) {
        entries_[station].refused.fetch_or(static_cast<uint8_t>(half));
        if (half == Half::Checksum) {
            entries_[station].recheck.store(false);
        }
    }
    bool refused(uint8_t station, Half half) const {
        return (entries_[station].refused.load() & static_cast<uint8_t>(half)) != 0;
    }
    // A station that missed an answer may have restarted, maybe as another firmware: its
    // known checksum is asked for again (wanted once more) when it is next heard.
    void markRecheck(uint8_t station);
    bool recheckPending(uint8_t station) const { return entries_[station].recheck.load(); }
    void endRecheck(uint8_t station) { entries_[station].recheck.store(false); }
    // Not known yet (or to be checked again) and not refused.
    bool wanted(uint8_t station, Half half) const;
    // A question about the station may go out now: none went out in the last second.
    bool questionDue(uint8_t station, Millis now) const;
    // The half to ask the station for now, if any: a wanted one, when a question is due;
    // with both wanted, the one not asked for last, so that neither waits for the other.
    std::optional<Half> nextQuestion(uint8_t station, Millis now) const;
    void setAsked(uint8_t station, Half half, Millis at);

    // Forgets a station's identity (and what it refused or was asked) and sets its write
    // sizes to 1; the own entry is then given the PC's identity again.
    void clear(uint8_t station, uint8_t ownAddress);
    void clearAll(uint8_t ownAddress);

private:
    struct Entry {
        std::atomic<uint16_t> group{0};
        std::atomic<uint32_t> checksum{0};
        std::array<std::atomic<uint8_t>, kMemoryTypes> writeSize{};
        std::atomic<Millis> lastAnswer{0};
        std::atomic<uint8_t> refused{0};       // Half bits
        std::atomic<Millis> lastQuestion{0};  // 0: never asked
        std::atomic<uint8_t> lastAsked{0};    // the Half asked for last
        std::atomic<bool> recheck{false};
    };
    void forget(Entry& entry);
    void restoreOwn(uint8_t ownAddress);

    std::array<Entry, kStations> entries_{};
};

}  // namespace buslink
