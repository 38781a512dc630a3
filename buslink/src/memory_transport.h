// A serial line in memory, for tests and for driving the engine without hardware. The
// test side delivers bytes, breaks and port loss; the library side sees a transport.
// Thread-safe, so a test thread may feed a running worker.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "transport.h"

namespace buslink {

class MemoryTransport final : public Transport {
public:
    // Library side.
    OpenResult open(OpenMode mode, uint32_t baud) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    size_t write(const uint8_t* bytes, size_t count) override;
    size_t read(uint8_t* buffer, size_t count) override;
    LineStatus status() override;
    void setBreak(bool on) override;
    int pollHandle() const override { return -1; }
    bool retriesAfterLoss() const override { return retries_; }

    // Test side.
    void deliver(const std::vector<uint8_t>& bytes);  // bytes arriving from the line
    void setEcho(bool on);                            // written bytes come back as input
    void injectBreak();
    void loseDevice();                                              // status fails until reopened
    void refuseOpens(bool refuse);                                  // opens fail (device missing)
    void setRetriesAfterLoss(bool retries) { retries_ = retries; }  // false: like FTDI
    std::vector<uint8_t> takeWritten();                             // everything written so far
    bool breakOn() const;
    unsigned opens() const;
    std::optional<OpenMode> lastMode() const;
    uint32_t lastBaud() const;

private:
    mutable std::mutex mutex_;
    bool open_ = false;
    bool lost_ = false;
    bool refuseOpens_ = false;
    bool echo_ = false;
    bool retries_ = true;
    bool breakOn_ = false;
    bool breakSeen_ = false;
    unsigned opens_ = 0;
    std::optional<OpenMode> mode_;
    uint32_t baud_ = 0;
    std::deque<uint8_t> input_;
    std::vector<uint8_t> written_;
};

}  // namespace buslink
