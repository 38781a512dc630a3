// Answers of a station whose checksum is being asked again (it missed an answer, or offered
// the token as a master starting up, and may have restarted as another firmware): kept
// aside instead of being fresh. Once its checksum is confirmed they count as answered; when
// it turns out to be another firmware they are dropped. Callers hold the library's mutex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace buslink {

class HeldAnswers {
public:
    // Beyond this the oldest held answer is let go (it stays stale).
    static constexpr size_t kMostHeld = 64;

    struct Answer {
        uint8_t type;
        uint8_t device;
        uint16_t address;
        std::vector<uint8_t> data;
    };

    void hold(uint8_t type, uint8_t device, uint16_t address, const uint8_t* data, uint16_t length);
    // The station's held answers, oldest first; they are no longer held.
    std::vector<Answer> release(uint8_t device);
    void drop(uint8_t device);
    void clear() { answers_.clear(); }

private:
    std::deque<Answer> answers_;
};

}  // namespace buslink
