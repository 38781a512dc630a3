// Only the kernel's termios2 here: <asm/termbits.h> and <termios.h> cannot be combined.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "serial_line.h"

namespace buslink {

bool setCustomBaud(int fd, uint32_t baud) {
    struct termios2 line {};
    if (ioctl(fd, TCGETS2, &line) != 0) {
        return false;
    }
    line.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    line.c_ispeed = baud;
    line.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &line) == 0;
}

}  // namespace buslink
