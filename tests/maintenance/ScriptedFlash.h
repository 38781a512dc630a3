// A station's flash store behind the bus library's flash area, on virtual time: requests
// queue up as frames and Answer() delivers some of them; addresses in Silent are never
// answered.
#pragma once

#include "maintenance/FlashBus.h"

#include <QByteArray>
#include <deque>
#include <set>
#include <vector>

namespace orvane::test {

class TScriptedFlash : public TFlashBus {
public:
    explicit TScriptedFlash(QByteArray flash) : flash_(std::move(flash)), present_(flash_.size()) {}

    bool ClearRequests(bool) override {
        frames_.clear();
        return true;
    }
    bool Request(int, std::int64_t address, std::int64_t length, int chunk) override {
        ++Requests;
        RequestedAt.push_back(address);
        if (Refuse || chunk < 1)
            return false;
        for (std::int64_t at = address; at < address + length; at += chunk) {
            const std::int64_t piece = std::min<std::int64_t>(chunk, address + length - at);
            for (std::int64_t i = at; i < at + piece; ++i) present_[std::size_t(i)] = false;
            frames_.push_back({at, piece});
        }
        return true;
    }
    int Read(int, std::int64_t address, std::int64_t length, std::uint8_t* buffer) override {
        bool complete = address + length <= flash_.size();
        for (std::int64_t i = address; complete && i < address + length; ++i)
            complete = present_[std::size_t(i)];
        for (std::int64_t i = 0; i < length; ++i)
            buffer[i] = complete ? std::uint8_t(flash_.at(qsizetype(address + i))) : 0;
        return complete ? kReadComplete : kReadIncomplete;
    }
    int ItemsInQueue() override { return int(frames_.size()); }
    void ClearQueue() override { frames_.clear(); }

    // Answers up to `count` queued frames (a silent one is taken off the queue unanswered).
    void Answer(int count) {
        for (; count > 0 && !frames_.empty(); --count) {
            const auto [address, length] = frames_.front();
            frames_.pop_front();
            if (Silent.count(address) != 0)
                continue;
            for (std::int64_t i = address; i < address + length; ++i) present_[std::size_t(i)] = true;
        }
    }

    std::set<std::int64_t> Silent;
    bool Refuse = false;
    int Requests = 0;
    std::vector<std::int64_t> RequestedAt;

private:
    struct TFrame {
        std::int64_t Address;
        std::int64_t Length;
    };
    QByteArray flash_;
    std::vector<bool> present_;
    std::deque<TFrame> frames_;
};

}  // namespace orvane::test
