// Line settings of a serial device (termios), kept apart from the transport so that the
// kernel's two termios headers never meet in one file.
#pragma once

#include <cstdint>

#include "transport.h"

namespace buslink {

// Raw 8-bit line, no flow control, 2 stop bits for the bus and 1 for point-to-point, the
// given baud rate; written and read back. DTR off, RTS on, low latency where supported.
bool configureSerialLine(int fd, OpenMode mode, uint32_t baud);

// Sets a baud rate that has no Bxxx constant (termios2).
bool setCustomBaud(int fd, uint32_t baud);

}  // namespace buslink
