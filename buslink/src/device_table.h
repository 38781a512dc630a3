// What the library knows of every station: its identity (firmware checksum and device
// group), the largest write per memory type, and when it last answered. Written by the
// worker, read and cleared by callers; each value is read and written whole.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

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

    // Forgets a station's identity and sets its write sizes to 1; the own entry is then
    // given the PC's identity again.
    void clear(uint8_t station, uint8_t ownAddress);
    void clearAll(uint8_t ownAddress);

private:
    struct Entry {
        std::atomic<uint16_t> group{0};
        std::atomic<uint32_t> checksum{0};
        std::array<std::atomic<uint8_t>, kMemoryTypes> writeSize{};
        std::atomic<Millis> lastAnswer{0};
    };
    void forget(Entry& entry);
    void restoreOwn(uint8_t ownAddress);

    std::array<Entry, kStations> entries_{};
};

}  // namespace buslink
