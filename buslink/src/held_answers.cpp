/*
 * Holds answers in arrival order in a deque capped at kMostHeld, dropping the oldest when full.
 * release moves one station's answers out, oldest first, then erases their husks through drop,
 * which still matches them because moving leaves device unchanged.
 */
#include "held_answers.h"

#include <algorithm>

namespace buslink {

void HeldAnswers::hold(uint8_t type, uint8_t device, uint16_t address, const uint8_t* data,
                       uint16_t length) {
    if (answers_.size() == kMostHeld) {
        answers_.pop_front();
    }
    answers_.push_back({type, device, address, std::vector<uint8_t>(data, data + length)});
}

std::vector<HeldAnswers::Answer> HeldAnswers::release(uint8_t device) {
    std::vector<Answer> released;
    for (Answer& answer : answers_) {
        if (answer.device == device) {
            released.push_back(std::move(answer));
        }
    }
    drop(device);
    return released;
}

void HeldAnswers::drop(uint8_t device) {
    std::erase_if(answers_, [device](const Answer& answer) { return answer.device == device; });
}

}  // namespace buslink
