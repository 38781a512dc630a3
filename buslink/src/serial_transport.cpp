/*
 * Opens the device named by the COM number exclusively, configures it, and records the driver's
 * break count. Reads and writes never block. Any error other than would-block marks the port lost;
 * after that both return 0 until close clears the mark. status reports lost for a closed, lost or
 * hung-up port, and otherwise gives the queue sizes and whether the break count moved since the
 * last call.
 */
#include "serial_transport.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "port_names.h"
#include "serial_line.h"

namespace buslink {
namespace {

bool wouldBlock(int error) {
    // An interrupted call counts as nothing transferred, not as a lost device.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

OpenResult openSerialExclusive(const std::string& path, int& fd) {
    // O_NONBLOCK keeps open from waiting for carrier, and O_NOCTTY keeps the port from becoming
    // the process's controlling terminal.
    const int handle = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        // EBUSY: another process holds the port exclusively. Missing permission (EACCES)
        // or a missing device is "unavailable", not "in use".
        return errno == EBUSY ? OpenResult::InUse : OpenResult::Unavailable;
    }
    if (!isatty(handle)) {
        ::close(handle);
        return OpenResult::Unavailable;
    }
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK, reported as in use.
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(handle);
        return error == EWOULDBLOCK ? OpenResult::InUse : OpenResult::Unavailable;
    }
    (void)ioctl(handle, TIOCEXCL);
    fd = handle;
    return OpenResult::Opened;
}

void closeSerial(int fd) {
    (void)ioctl(fd, TIOCNXCL);
    ::close(fd);  // also releases the flock
}

OpenResult SerialTransport::open(OpenMode mode, uint32_t baud) {
    // Closing first releases any previous descriptor and clears lost_, so a reopen starts afresh.
    close();
    const std::string path = comDevicePath(comNumber_);
    if (path.empty()) {
        return OpenResult::Unavailable;
    }
    int fd = -1;
    const OpenResult result = openSerialExclusive(path, fd);
    if (result != OpenResult::Opened) {
        return result;
    }
    if (!configureSerialLine(fd, mode, baud)) {
        closeSerial(fd);
        return OpenResult::Unavailable;
    }
    fd_ = fd;
    struct serial_icounter_struct counts {};
    // counts starts zeroed, so when the driver gives no count breakCount_ is 0 and breakSeen never
    // reports a break.
    breakCountKnown_ = ioctl(fd_, TIOCGICOUNT, &counts) == 0;
    breakCount_ = static_cast<uint32_t>(counts.brk);
    // Drops bytes the driver buffered in either direction before the line was configured.
    purge();
    return OpenResult::Opened;
}

void SerialTransport::close() {
    if (fd_ >= 0) {
        closeSerial(fd_);
    }
    fd_ = -1;
    lost_ = false;
}

void SerialTransport::purge() {
    if (fd_ >= 0) {
        tcflush(fd_, TCIOFLUSH);
    }
}

size_t SerialTransport::transferred(ssize_t result) {
    if (result < 0) {
        // Nothing to take or no room just now is normal; anything else means the device
        // is gone (EIO once a pseudo-terminal's other side has closed, ENXIO, ENODEV).
        lost_ = !wouldBlock(errno);
        return 0;
    }
    return static_cast<size_t>(result);
}

size_t SerialTransport::write(const uint8_t* bytes, size_t count) {
    if (fd_ < 0 || lost_) {
        return 0;
    }
    return transferred(::write(fd_, bytes, count));
}

size_t SerialTransport::read(uint8_t* buffer, size_t count) {
    if (fd_ < 0 || lost_) {
        return 0;
    }
    return transferred(::read(fd_, buffer, count));
}

bool SerialTransport::hungUp() const {
    // No events are requested: POLLHUP, POLLERR and POLLNVAL are reported anyway, and a zero
    // timeout returns at once.
    pollfd watch{fd_, 0, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool SerialTransport::breakSeen() {
    struct serial_icounter_struct counts {};
    if (!breakCountKnown_ || ioctl(fd_, TIOCGICOUNT, &counts) != 0) {
        return false;
    }
    const auto count = static_cast<uint32_t>(counts.brk);
    // Any change, even several breaks, reads as one break seen; the first call compares with the
    // count taken at open.
    const bool seen = count != breakCount_;
    breakCount_ = count;
    return seen;
}

LineStatus SerialTransport::status() {
    LineStatus status;
    int waiting = 0;
    if (fd_ < 0 || lost_ || hungUp() || ioctl(fd_, FIONREAD, &waiting) != 0) {
        status.lost = true;
        return status;
    }
    status.inQueue = static_cast<size_t>(waiting);
    int unsent = 0;
    // When TIOCOUTQ fails, outQueue keeps its default value.
    if (ioctl(fd_, TIOCOUTQ, &unsent) == 0) {
        status.outQueue = static_cast<size_t>(unsent);
    }
    status.lineBreak = breakSeen();
    return status;
}

void SerialTransport::setBreak(bool on) {
    if (fd_ >= 0) {
        (void)ioctl(fd_, on ? TIOCSBRK : TIOCCBRK);
    }
}

}  // namespace buslink
