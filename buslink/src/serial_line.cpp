/*
 * Puts a descriptor into raw 8-bit mode at a baud rate. configureSerialLine starts from the
 * current termios, uses a Bxxx constant when the table has one and otherwise sets the rate
 * afterwards through setCustomBaud, then sets the modem lines and asks for low latency; neither of
 * the last two can fail the call.
 */
#include "serial_line.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <array>
#include <utility>

namespace buslink {
namespace {

speed_t standardSpeed(uint32_t baud) {
    static constexpr std::array<std::pair<uint32_t, speed_t>, 24> kSpeeds{{
        {50, B50},         {75, B75},         {110, B110},         {134, B134},
        {150, B150},       {200, B200},       {300, B300},         {600, B600},
        {1200, B1200},     {1800, B1800},     {2400, B2400},       {4800, B4800},
        {9600, B9600},     {19200, B19200},   {38400, B38400},     {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800},   {500000, B500000},
        {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {2000000, B2000000},
    }};
    for (const auto& [rate, speed] : kSpeeds) {
        if (rate == baud) {
            return speed;
        }
    }
    // B0 means no constant; the caller then takes the termios2 path.
    return B0;
}

void setModemLines(int fd) {
    // Pseudo-terminals have no modem lines; failures are expected there.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIC, &dtr);
    (void)ioctl(fd, TIOCMBIS, &rts);
}

void requestLowLatency(int fd) {
    struct serial_struct serial {};
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        (void)ioctl(fd, TIOCSSERIAL, &serial);
    }
}

}  // namespace

bool configureSerialLine(int fd, OpenMode mode, uint32_t baud) {
    termios line{};
    if (tcgetattr(fd, &line) != 0) {
        return false;
    }
    cfmakeraw(&line);
    // Drops software flow control and break and parity handling, so every byte value passes
    // through unchanged.
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | IGNBRK | BRKINT | PARMRK | INPCK);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    if (mode == OpenMode::Bus) {
        line.c_cflag |= CSTOPB;
    }
    // Reads return at once with whatever is waiting, even nothing.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    const speed_t speed = standardSpeed(baud);
    if (speed != B0) {
        cfsetispeed(&line, speed);
        cfsetospeed(&line, speed);
    }
    termios readBack{};
    if (tcsetattr(fd, TCSANOW, &line) != 0 || tcgetattr(fd, &readBack) != 0) {
        return false;
    }
    // This must follow tcsetattr: line still holds the speed read at the start, and writing it
    // afterwards would replace the custom rate.
    if (speed == B0 && !setCustomBaud(fd, baud)) {
        return false;
    }
    setModemLines(fd);
    requestLowLatency(fd);
    return true;
}

}  // namespace buslink
