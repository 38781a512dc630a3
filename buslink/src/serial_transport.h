// A serial device through termios: real UARTs, USB serial adapters and pseudo-terminals.
// The COM number is resolved to a device path at every open, so a port that comes back
// under the same name is found again.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "transport.h"

namespace buslink {

// Opens a serial device for exclusive use: TIOCEXCL keeps other opens out and a flock
// marks it held (root ignores TIOCEXCL). fd is set only when the result is Opened.
OpenResult openSerialExclusive(const std::string& path, int& fd);
void closeSerial(int fd);

class SerialTransport final : public Transport {
public:
    explicit SerialTransport(unsigned comNumber) : comNumber_(comNumber) {}
    ~SerialTransport() override { close(); }

    OpenResult open(OpenMode mode, uint32_t baud) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    void purge() override;
    size_t write(const uint8_t* bytes, size_t count) override;
    size_t read(uint8_t* buffer, size_t count) override;
    LineStatus status() override;
    void setBreak(bool on) override;
    int pollHandle() const override { return fd_; }
    bool retriesAfterLoss() const override { return true; }

private:
    size_t transferred(ssize_t result);
    bool hungUp() const;
    bool breakSeen();

    unsigned comNumber_;
    int fd_ = -1;
    bool lost_ = false;
    bool breakCountKnown_ = false;  // the driver counts breaks (not every driver does)
    uint32_t breakCount_ = 0;
};

}  // namespace buslink
