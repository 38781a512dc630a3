/*
 * Moves the shared line through time event by event: runUntil jumps to the next slot end or
 * station wake, and process ends a finished slot, ticks every station, then lets stations start a
 * new byte. Stations transmit, tick and hear in the order they were attached. A finished byte goes
 * first to the observers, then to every station except senders whose port does not echo.
 */
#include "wire.h"

#include <algorithm>

namespace orvane::sim {

void Wire::attach(Station* station, bool echo) {
    stations_.push_back({station, echo});
}

void Wire::detach(Station* station) {
    std::erase_if(stations_, [station](const Attached& a) { return a.station == station; });
}

void Wire::setEcho(Station* station, bool echo) {
    for (auto& attached : stations_) {
        if (attached.station == station) {
            attached.echo = echo;
        }
    }
}

int Wire::observe(ByteObserver observer) {
    observers_.emplace_back(nextObserverId_, std::move(observer));
    // Ids start at 1 and count up, so unobserve removes only the observer that got that id.
    return nextObserverId_++;
}

void Wire::unobserve(int id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

Micros Wire::nextEvent() const {
    Micros next = slot_ ? slot_->end : kNever;
    for (const auto& attached : stations_) {
        const Micros wake = attached.station->wakeAt();
        // A station due while a byte is on the line acts when the slot ends.
        if (!(slot_ && wake <= now_)) {
            next = std::min(next, wake);
        }
    }
    return next;
}

void Wire::runUntil(Micros until) {
    while (true) {
        Micros next = nextEvent();
        if (next > until) {
            break;
        }
        // A station that is due but cannot act yet must not stall time.
        now_ = std::max(next, now_ + (next <= now_ ? 1 : 0));
        if (now_ > until) {
            break;
        }
        process();
    }
    // Time ends exactly at until, with one last pass so stations tick there even when no event
    // fell on it.
    now_ = std::max(now_, until);
    process();
}

void Wire::process() {
    if (slot_ && now_ >= slot_->end) {
        finishSlot();
    }
    for (auto& attached : stations_) {
        attached.station->tick(now_);
    }
    if (!slot_) {
        startSlot();
    }
}

void Wire::startSlot() {
    std::optional<std::uint8_t> value;
    for (auto& attached : stations_) {
        attached.sentInSlot = false;
        if (auto byte = attached.station->transmit(now_)) {
            attached.sentInSlot = true;
            // Bytes sent in the same slot combine as a wired AND: 0xF0 and 0x3C put 0x30 on the
            // line, and each sender is marked as having sent.
            value = value ? static_cast<std::uint8_t>(*value & *byte) : *byte;
        }
    }
    if (value) {
        slot_ = Slot{*value, now_ + byteTime_};
    }
}

void Wire::finishSlot() {
    const Slot slot = *slot_;
    slot_.reset();
    quietSince_ = slot.end;
    for (const auto& [id, observer] : observers_) {
        observer(slot.value, slot.end);
    }
    // Copy: a station may detach itself while hearing.
    const auto stations = stations_;
    for (const auto& attached : stations) {
        if (attached.sentInSlot && !attached.echo) {
            continue;
        }
        attached.station->hear(slot.value, slot.end, attached.sentInSlot);
    }
}

void Wire::sendBreak() {
    // A byte in progress is delivered with its scheduled end before the break reaches the
    // stations.
    if (slot_) {
        finishSlot();
    }
    for (auto& attached : stations_) {
        attached.station->lineBreak(now_);
    }
}

}  // namespace orvane::sim
