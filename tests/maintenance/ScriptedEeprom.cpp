/*
 * Plays a controller's EEPROM on virtual time: Request and Write only queue frames, and Tick
 * serves the ones that are due, one per kFrameMs. Serve either copies a read range from Memory
 * into the cache and marks it fresh, or stores a write into Memory. Along the way it applies the
 * Silent, NackWrites, StuckBytes and BytesTakenPerWrite faults. ReadRange then returns the cached
 * bytes and whether all of them were fresh.
 */
#include "ScriptedEeprom.h"

namespace orvane::test {

void TScriptedEeprom::Tick(TMonotonicMs now) {
    if (!Link) {
        queue_.clear();
        return;
    }
    // Zero marks an idle line, so the first frame queued after idling is due at once.
    if (nextFrame_ == 0)
        nextFrame_ = now;
    while (!queue_.empty() && now >= nextFrame_) {
        const TFrame frame = queue_.front();
        // A write frame is on the line for WriteFrameMs before the device has it.
        if (frame.Write && WriteFrameMs > kFrameMs && !writeOnLine_) {
            writeOnLine_ = true;
            nextFrame_ += WriteFrameMs;
            continue;
        }
        writeOnLine_ = false;
        queue_.pop_front();
        Serve(frame);
        nextFrame_ += kFrameMs;
    }
    if (queue_.empty())
        nextFrame_ = 0;
}

void TScriptedEeprom::Serve(const TFrame& frame) {
    if (!frame.Write) {
        if (Silent) {
            ++Timeouts;
            return;
        }
        // Positions past the end of Memory are skipped, so they are neither cached nor marked
        // fresh.
        for (int at = frame.Address; at < frame.Address + frame.Length && at < Memory.size(); ++at) {
            cache_[at] = Memory[at];
            fresh_[std::size_t(at)] = true;
        }
        return;
    }
    ++WriteFrames;
    // A negative count refuses every write without ever counting down.
    if (NackWrites != 0) {
        if (NackWrites > 0)
            --NackWrites;
        ++Errors;
        return;
    }
    const int taken = BytesTakenPerWrite < 0 ? int(frame.Data.size())
                                             : std::min(BytesTakenPerWrite, int(frame.Data.size()));
    for (int i = 0; i < taken; ++i) {
        const int at = frame.Address + i;
        if (at < Memory.size() && !StuckBytes.count(at))
            Memory[at] = frame.Data[i];
    }
}

bool TScriptedEeprom::StopCache(bool, bool clearMasks) {
    if (!Link)
        return false;
    queue_.clear();
    if (clearMasks)
        std::fill(fresh_.begin(), fresh_.end(), false);
    return true;
}

void TScriptedEeprom::Request(int address, int length) {
    queue_.push_back({false, address, {}, length});
}

bool TScriptedEeprom::ReadRange(int address, int length, std::uint8_t* buffer) {
    bool all = true;
    for (int at = 0; at < length; ++at) {
        buffer[at] = static_cast<std::uint8_t>(cache_[address + at]);
        // True only if every byte was refreshed by a served read since the masks were last
        // cleared.
        all = all && fresh_[std::size_t(address + at)];
    }
    return all;
}

bool TScriptedEeprom::Write(int address, int length, const std::uint8_t* data) {
    WrittenRuns.emplace_back(address, length);
    queue_.push_back({true, address, QByteArray(reinterpret_cast<const char*>(data), length), length});
    return true;
}

void TRecordedOperationProgress::AddLog(const QString& line) {
    Log << line;
    if (OnLine)
        OnLine(line);
    // The trigger line is cleared, so a repeat of the same line does not press Cancel again.
    if (!PressCancelAtLine.isEmpty() && line == PressCancelAtLine) {
        Pressed = true;
        PressCancelAtLine.clear();
    }
}

}  // namespace orvane::test
