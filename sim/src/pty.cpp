/*
 * Opens a pseudo-terminal pair without blocking and puts both ends into raw mode at 1200 baud with
 * two stop bits. It keeps the slave's path for the PC to open. settings() reads back, through the
 * master, whatever baud and stop bits the PC has set since. portsFolder() chooses the link folder
 * from the environment, and PortLink puts a symbolic link there by an atomic rename and removes it
 * again in its destructor. Failures of the terminal calls are thrown as std::system_error carrying
 * errno.
 */
#include "pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace orvane::sim {

namespace {

// errno is read when the exception is built, so no call may come between the failing call and this
// one.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        fail("tcgetattr");
    }
    cfmakeraw(&tio);
    // CLOCAL ignores modem control lines, CREAD enables the receiver and CSTOPB sets two stop
    // bits; together with B1200 this matches the default LineSettings.
    tio.c_cflag |= CLOCAL | CREAD | CSTOPB;
    cfsetispeed(&tio, B1200);
    cfsetospeed(&tio, B1200);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        fail("tcsetattr");
    }
}

// A speed not listed here reads as 0.
int baudOf(speed_t speed) {
    switch (speed) {
        case B300:
            return 300;
        case B600:
            return 600;
        case B1200:
            return 1200;
        case B2400:
            return 2400;
        case B4800:
            return 4800;
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        case B230400:
            return 230400;
        default:
            return 0;
    }
}

}  // namespace

Pty::Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        fail("posix_openpt");
    }
    char name[128];
    // ptsname_r reports failure with a nonzero return.
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name)) {
        // close() may change errno, so it is saved and restored for fail().
        const int saved = errno;
        close(master_);
        errno = saved;
        fail("pty slave");
    }
    slavePath_ = name;
    // A fresh pty is cooked (echo, line editing, newline translation): raw on both ends.
    makeRaw(master_);
    // The slave is opened only to set its attributes and is then closed; if the open fails, only
    // the master's settings apply.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        makeRaw(slave);
        close(slave);
    }
}

Pty::~Pty() {
    if (master_ >= 0) {
        close(master_);
    }
}

std::optional<LineSettings> Pty::settings() const {
    termios tio{};
    if (tcgetattr(master_, &tio) != 0) {
        return std::nullopt;
    }
    // One stop bit is reported whenever CSTOPB is clear.
    return LineSettings{baudOf(cfgetospeed(&tio)), (tio.c_cflag & CSTOPB) != 0 ? 2 : 1};
}

std::filesystem::path portsFolder() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("ORVANE_PORTS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // If HOME is unset, /tmp is used as the home folder.
        data = std::filesystem::path(home != nullptr ? home : "/tmp") / ".local" / "share";
    }
    return data / "orvane" / "ports";
}

PortLink::PortLink(std::filesystem::path folder, std::string name, const std::string& target) {
    std::filesystem::create_directories(folder);
    path_ = folder / name;
    // Replace an old link in one step, so that a reader never misses the name.
    const auto temporary = folder / (name + ".new." + std::to_string(getpid()));
    // create_symlink fails if the name already exists, so a leftover temporary from an earlier run
    // with the same pid is removed first.
    std::filesystem::remove(temporary);
    std::filesystem::create_symlink(target, temporary);
    // rename replaces an existing path in one step on POSIX, so the name always resolves to either
    // the old link or the new one.
    std::filesystem::rename(temporary, path_);
}

PortLink::~PortLink() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace orvane::sim
