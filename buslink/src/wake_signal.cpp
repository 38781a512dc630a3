/*
 * Wraps a non-blocking eventfd counter: raise adds one so the descriptor polls readable, and clear
 * reads it back to zero. Several raises before a clear therefore end only one wait.
 */
#include "wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace buslink {

WakeSignal::WakeSignal() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

WakeSignal::~WakeSignal() {
    ::close(fd_);
}

void WakeSignal::raise() {
    const uint64_t one = 1;
    (void)!::write(fd_, &one, sizeof one);
}

void WakeSignal::clear() {
    uint64_t count = 0;
    (void)!::read(fd_, &count, sizeof count);
}

}  // namespace buslink
