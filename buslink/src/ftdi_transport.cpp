/*
 * Drives FTDI adapters through libftdi1 and libusb. Every listing or open enumerates the devices
 * afresh through a temporary DeviceList and takes the one at the requested position. Opening
 * configures the line, flow control and latency, then purges. Reads are served from received_,
 * which one ftdi_read_data call of up to 4096 bytes refills when it is empty; status refills it
 * too, so inQueue can count waiting bytes. A failed USB read or write sets lost_, after which read
 * and write return 0 and status reports lost until close clears it.
 */
#include "ftdi_transport.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <array>

namespace buslink {
namespace {

constexpr unsigned char kLatencyTimerMs = 2;
// The short read timeout lets fillBuffer return quickly when nothing arrives, so a poll through
// read or status does not block for long.
constexpr int kReadTimeoutMs = 5;
constexpr int kWriteTimeoutMs = 1000;
constexpr unsigned short kBreakInterrupt = 0x1000;  // line status bit BI, high byte
constexpr size_t kReadChunk = 4096;

// A libftdi context with the list of FTDI devices on the USB buses.
class DeviceList {
public:
    DeviceList() : context_(ftdi_new()) {
        // When enumeration fails the list stays empty, so device() returns null for every number.
        if (context_ != nullptr && ftdi_usb_find_all(context_, &list_, 0, 0) < 0) {
            list_ = nullptr;
        }
    }
    ~DeviceList() {
        if (list_ != nullptr) {
            ftdi_list_free(&list_);
        }
        if (context_ != nullptr) {
            ftdi_free(context_);
        }
    }
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    ftdi_context* context() const { return context_; }
    // Walks the linked list to the given position; a number past the end gives null.
    libusb_device* device(unsigned number) const {
        unsigned i = 0;
        for (ftdi_device_list* entry = list_; entry != nullptr; entry = entry->next, ++i) {
            if (i == number) {
                return entry->dev;
            }
        }
        return nullptr;
    }

private:
    ftdi_context* context_;
    ftdi_device_list* list_ = nullptr;
};

// An adapter whose interface another program has claimed (while no kernel driver owns
// it) is in use.
bool claimedElsewhere(libusb_device* device) {
    libusb_device_handle* handle = nullptr;
    if (libusb_open(device, &handle) != 0) {
        return false;
    }
    bool claimed = false;
    // Claiming is tried only when libusb reports no kernel driver (0). A driver that is attached,
    // or an error from the query, leaves the adapter counted as free.
    if (libusb_kernel_driver_active(handle, 0) == 0) {
        const int result = libusb_claim_interface(handle, 0);
        claimed = result == LIBUSB_ERROR_BUSY;
        // The test claim is released at once, so the check itself never leaves the interface held.
        if (result == 0) {
            libusb_release_interface(handle, 0);
        }
    }
    libusb_close(handle);
    return claimed;
}

}  // namespace

FtdiListing listFtdiDevice(unsigned deviceNumber) {
    FtdiListing listing;
    DeviceList devices;
    libusb_device* device = devices.device(deviceNumber);
    if (device == nullptr) {
        return listing;
    }
    std::array<char, 64> serial{};
    std::array<char, 128> description{};
    // The serial number is fetched first. If that fails, the listing keeps its default Missing
    // status and empty strings.
    if (ftdi_usb_get_strings(devices.context(), device, nullptr, 0, nullptr, 0, serial.data(),
                             serial.size()) != 0) {
        return listing;
    }
    listing.serial = serial.data();
    // The description is fetched by a separate call, so its failure only leaves the description
    // empty.
    if (ftdi_usb_get_strings(devices.context(), device, nullptr, 0, description.data(),
                             description.size(), nullptr, 0) == 0) {
        listing.description = description.data();
    }
    listing.status =
        claimedElsewhere(device) ? FtdiListing::Status::InUse : FtdiListing::Status::Free;
    return listing;
}

OpenResult FtdiTransport::open(OpenMode mode, uint32_t baud) {
    // Closing first drops any previous context and buffered bytes before reopening.
    close();
    DeviceList devices;
    libusb_device* device = devices.device(deviceNumber_);
    if (device == nullptr) {
        return OpenResult::Unavailable;
    }
    context_ = ftdi_new();
    // The device comes from the DeviceList, which stays alive until open returns; the transport
    // opens it with its own context, which it then owns.
    if (context_ == nullptr || ftdi_usb_open_dev(context_, device) != 0) {
        close();
        return OpenResult::Unavailable;
    }
    if (!configure(mode, baud)) {
        close();
        return OpenResult::Unavailable;
    }
    return OpenResult::Opened;
}

bool FtdiTransport::configure(OpenMode mode, uint32_t baud) {
    mode_ = mode;
    context_->usb_read_timeout = kReadTimeoutMs;
    context_->usb_write_timeout = kWriteTimeoutMs;
    // The chain stops at the first failing step, but purge runs in either case. A failure makes
    // open close the adapter again.
    const bool ok = ftdi_set_bitmode(context_, 0, BITMODE_RESET) == 0 &&
                    ftdi_set_baudrate(context_, static_cast<int>(baud)) == 0 &&
                    setLineProperties(false) &&
                    ftdi_setflowctrl(context_, SIO_DISABLE_FLOW_CTRL) == 0 &&
                    ftdi_set_latency_timer(context_, kLatencyTimerMs) == 0;
    purge();
    return ok;
}

bool FtdiTransport::setLineProperties(bool breakOn) {
    const bool bus = mode_ == OpenMode::Bus;
    // Bus mode uses 2 stop bits and mark parity, any other mode 1 stop bit and no parity. Because
    // break travels in the same call, setBreak rebuilds every line property from the current mode.
    return ftdi_set_line_property2(context_, BITS_8, bus ? STOP_BIT_2 : STOP_BIT_1,
                                   bus ? MARK : NONE, breakOn ? BREAK_ON : BREAK_OFF) == 0;
}

void FtdiTransport::close() {
    if (context_ != nullptr) {
        ftdi_usb_close(context_);
        ftdi_free(context_);
    }
    context_ = nullptr;
    lost_ = false;
    // Closing also clears lost_ and the buffer, so a transport that lost its adapter can be opened
    // again.
    received_.clear();
}

void FtdiTransport::purge() {
    if (context_ != nullptr) {
        ftdi_tcioflush(context_);
    }
    received_.clear();
}

size_t FtdiTransport::write(const uint8_t* bytes, size_t count) {
    if (context_ == nullptr || lost_) {
        return 0;
    }
    const int written = ftdi_write_data(context_, bytes, static_cast<int>(count));
    if (written < 0) {
        lost_ = true;
        return 0;
    }
    return static_cast<size_t>(written);
}

void FtdiTransport::fillBuffer() {
    std::array<uint8_t, kReadChunk> chunk;
    const int got = ftdi_read_data(context_, chunk.data(), static_cast<int>(chunk.size()));
    if (got < 0) {
        lost_ = true;
    } else {
        // A timeout gives 0 bytes and adds nothing.
        received_.insert(received_.end(), chunk.begin(), chunk.begin() + got);
    }
}

size_t FtdiTransport::read(uint8_t* buffer, size_t count) {
    if (context_ == nullptr || lost_) {
        return 0;  // a failed read gives nothing
    }
    if (received_.empty()) {
        fillBuffer();
    }
    // At most one USB read happens per call, so 0 means nothing arrived within the read timeout,
    // and fewer than count bytes may come back.
    const size_t n = std::min(count, received_.size());
    std::copy_n(received_.begin(), n, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

LineStatus FtdiTransport::status() {
    LineStatus status;
    unsigned short modem = 0;
    if (context_ == nullptr || lost_ || ftdi_poll_modem_status(context_, &modem) != 0) {
        status.lost = true;
        return status;
    }
    status.lineBreak = (modem & kBreakInterrupt) != 0;
    // Refilling here lets inQueue count arrived bytes, since libftdi itself offers no such count;
    // lost_ is read afterwards so a failed refill is reported.
    if (received_.empty()) {
        fillBuffer();
    }
    status.lost = lost_;
    status.inQueue = received_.size();
    return status;  // writes are complete when ftdi_write_data returns: nothing queued
}

void FtdiTransport::setBreak(bool on) {
    if (context_ != nullptr) {
        setLineProperties(on);
    }
}

}  // namespace buslink
