/*
 * Exchanges echoed bytes over the port with bounded waits. getByte polls the port repeatedly with
 * short sleeps. send and command check each echo from the device, and receive echoes each byte
 * back. transaction repeats a whole attempt with a pause in between.
 */
#include "echo_line.h"

namespace buslink {

std::optional<uint8_t> EchoLine::getByte() {
    // A byte is waited for at most about 50 ms (10 tries, 5 ms apart), and a stop request ends the
    // wait with no byte.
    for (int tries = 0; tries < kByteTries && !stop_.load(); ++tries) {
        if (port_.bytesWaiting().count > 0) {
            uint8_t byte = 0;
            if (port_.read(&byte, 1) == 1) {
                statistics_.add(Counter::RxBytes);
                return byte;
            }
        }
        sleeper_.sleep(kByteWait);
    }
    return std::nullopt;
}

void EchoLine::putByte(uint8_t byte) {
    port_.write(&byte, 1);
    statistics_.add(Counter::TxBytes);
}

bool EchoLine::expectEcho(uint8_t expected) {
    const auto echo = getByte();
    // A wrong echo counts as a CRC error, while a missing echo fails without being counted here.
    if (echo && *echo != expected) {
        statistics_.add(Counter::CrcErrors);
    }
    return echo == expected;
}

bool EchoLine::command(uint8_t code) {
    putByte(code);
    // For example, command 0x85 expects the echo 0x05.
    return expectEcho(code & 0x7F);
}

bool EchoLine::send(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        putByte(bytes[i]);
        // The first bad or missing echo ends the send, and the remaining bytes are not written.
        if (!expectEcho(bytes[i])) {
            return false;
        }
    }
    return true;
}

bool EchoLine::receive(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const auto byte = getByte();
        if (!byte) {
            return false;
        }
        bytes[i] = *byte;
        // A byte is echoed only after it is stored; a timeout leaves the earlier bytes in place
        // and returns false.
        putByte(*byte);
    }
    return true;
}

bool EchoLine::transaction(const std::function<bool()>& attempt) {
    for (int i = 0; i < kAttempts && !stop_.load(); ++i) {
        statistics_.add(Counter::TxFrames);
        if (attempt()) {
            statistics_.add(Counter::RxFrames);
            return true;
        }
        statistics_.add(Counter::FrameRetries);
        port_.bytesWaiting();  // notices (and reopens) a lost port
        sleeper_.sleep(kRetryPause);
    }
    statistics_.add(Counter::FrameTimeouts);
    return false;
}

}  // namespace buslink
