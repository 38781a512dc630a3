// FTDI USB adapters through libftdi1: device n is the n-th FTDI device in USB
// enumeration order. Bus mode is 8 data bits, mark parity, 2 stop bits; latency timer
// 2 ms. libftdi has no "bytes waiting", so reads go through our own buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "transport.h"

struct ftdi_context;

namespace buslink {

struct FtdiListing {
    enum class Status { Free, InUse, Missing } status = Status::Missing;
    std::string serial;
    std::string description;  // empty when the adapter did not give one
};

// Serial number and description of FTDI device n, and whether it is free.
FtdiListing listFtdiDevice(unsigned deviceNumber);

class FtdiTransport final : public Transport {
public:
    explicit FtdiTransport(unsigned deviceNumber) : deviceNumber_(deviceNumber) {}
    ~FtdiTransport() override { close(); }

    OpenResult open(OpenMode mode, uint32_t baud) override;
    void close() override;
    bool isOpen() const override { return context_ != nullptr; }
    void purge() override;
    size_t write(const uint8_t* bytes, size_t count) override;
    size_t read(uint8_t* buffer, size_t count) override;
    LineStatus status() override;
    void setBreak(bool on) override;
    int pollHandle() const override { return -1; }
    bool retriesAfterLoss() const override { return false; }

private:
    bool configure(OpenMode mode, uint32_t baud);
    bool setLineProperties(bool breakOn);
    void fillBuffer();

    unsigned deviceNumber_;
    ftdi_context* context_ = nullptr;
    OpenMode mode_ = OpenMode::Bus;
    bool lost_ = false;
    std::vector<uint8_t> received_;
};

}  // namespace buslink
