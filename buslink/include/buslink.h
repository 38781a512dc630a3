/*
 * buslink: the bus driver library of Orvane.
 *
 * The library connects the PC to the appliance bus through one serial port, cuts the
 * byte stream on the line into frames, sends requests with their answer allowance,
 * repeat and give-up, and runs one worker thread per connection.
 *
 * Conventions
 *   - Plain C, no exception ever crosses the interface. Results are 0/1 or counts.
 *   - "byte" arguments are passed as 32-bit values; only their low byte counts.
 *   - Texts are zero-terminated 8-bit strings owned by the caller (or constant texts
 *     owned by the library where a function returns a pointer).
 *   - BUSLINK_CALL is the calling-convention word of the interface; it is empty on Linux.
 *
 * Threads
 *   - Every export may be called from any thread. Settings (baud rate, loopback, own
 *     address, port index) are plain shared values that take effect as documented.
 *   - phcOnline starts one worker thread per connection. The worker owns the port: it
 *     reads the line at least every millisecond and runs the link timers.
 *   - The receive and status callbacks run on the worker thread. They must return
 *     quickly (the line is not read while they run) and may call phcTxFrame to answer a
 *     frame. Frame data passed to a callback is valid only during the call.
 *   - phcOffline stops the worker and waits until it has ended, so a worker never runs
 *     alongside the next one nor inside an unloaded library. Called from a callback, it
 *     only asks the worker to stop; the next phcOnline/phcOffline or the unload joins it.
 *   - Unloading the library clears both callbacks and stops the connection.
 *
 * Port indices
 *   0-31    FTDI adapter 0-31, counted in USB enumeration order (libftdi1, vendor 0x0403).
 *   32+     COM port n = index modulo 32, so 35 and 67 both name COM3. Scans run 0-286.
 *
 * COM names on Linux
 *   COMn resolves through a folder of symbolic links: $ORVANE_PORTS_DIR if set, else
 *   ${XDG_DATA_HOME:-$HOME/.local/share}/orvane/ports. A link named "COMn" (or "comn")
 *   there, for example COM3 -> /dev/serial/by-id/usb-..., or COM3 -> /dev/pts/7 for the
 *   simulator, is COMn. Without a link, a fixed default applies:
 *       COM1-COM4    /dev/ttyS0-/dev/ttyS3   (only when the kernel reports a UART there)
 *       COM5-COM20   /dev/ttyUSB0-/dev/ttyUSB15
 *       COM21-COM31  /dev/ttyACM0-/dev/ttyACM10
 *       COM0         never a port
 *   Ports are opened exclusively (TIOCEXCL and flock): a port another process holds is
 *   reported "in use"; a port the user may not open is reported unavailable.
 */
#ifndef BUSLINK_H
#define BUSLINK_H

#include <stdint.h>

#ifdef __cplusplus
#define BUSLINK_NOEXCEPT noexcept
extern "C" {
#else
#define BUSLINK_NOEXCEPT
#endif

#define BUSLINK_CALL
#if defined(BUSLINK_BUILDING)
#define BUSLINK_API __attribute__((visibility("default")))
#else
#define BUSLINK_API
#endif

/* ---- Frames -------------------------------------------------------------------------- */

/* Name of an object code ("READ_RAM", "TOKEN", ...) or "UNKNOWN"; a constant text.
 * Only the low byte of code counts. */
BUSLINK_API const char* BUSLINK_CALL phcObjectDesc(uint32_t code) BUSLINK_NOEXCEPT;

/* Sends a frame at once from the calling thread, bypassing queue and token. A request
 * (odd OBJ) is awaited, repeated once and given up; a request with more than 512 data
 * bytes is refused. Anything else is written once. data may be null when length is 0.
 * Meant for answers given from inside the receive callback. Returns 1 when the frame was
 * written, 0 when it was refused or no connection runs. */
BUSLINK_API uint32_t BUSLINK_CALL phcTxFrame(uint32_t reserved1, uint32_t reserved2, uint32_t da,
                                             uint32_t sa, uint32_t obj, uint32_t length,
                                             const uint8_t* data) BUSLINK_NOEXCEPT;

/* Bus init on the running connection: the worker holds the line in the break state for
 * 200 ms, releases it, resets the bus and the receiver. Returns at once. */
BUSLINK_API void BUSLINK_CALL phcTxBusInit(void) BUSLINK_NOEXCEPT;

/* ---- Ports and connection ------------------------------------------------------------ */

/* Probes a port and writes its description (at most 127 characters and the terminating
 * zero) into text, which holds at least 128 bytes. Returns 0 unavailable, 1 available,
 * 2 in use. COM descriptions: "COM3", "COM3 [in use]", "COM3 [unavailable]". FTDI
 * descriptions: "<serial>: <description> device <n>", "XXXXXXXX: <description> device
 * (in use)", "device <n> [unavailable]". A COM probe blocks the caller at most 100 ms. */
BUSLINK_API uint32_t BUSLINK_CALL phcPortAvailable(uint32_t index, char* text) BUSLINK_NOEXCEPT;

/* Selects the port and starts a connection. With an index other than the current one,
 * the running connection is stopped first. Returns a nonzero handle when a worker was
 * started, 0 when one already runs (on this index). */
BUSLINK_API uintptr_t BUSLINK_CALL phcOnline(uint32_t index) BUSLINK_NOEXCEPT;

/* Probes the indices 0-286 in ascending order and connects to the first available port
 * whose description begins with name (case-insensitive): a COM name such as "COM3", or
 * an FTDI adapter's serial number. Returns phcOnline's result, 0 when nothing matched. */
BUSLINK_API uintptr_t BUSLINK_CALL phcOnlineByName(const char* name) BUSLINK_NOEXCEPT;

/* Stops the connection and waits until its worker has ended. */
BUSLINK_API void BUSLINK_CALL phcOffline(void) BUSLINK_NOEXCEPT;

/* Baud rate for the next port open and for the answer allowance; initially 1200. An open
 * port keeps its rate until it is opened again. 0 is ignored (the rate stays). */
BUSLINK_API void BUSLINK_CALL phcBaudrate(uint32_t baud) BUSLINK_NOEXCEPT;

/* Loopback on when the low byte of flag is 1, else off: every transmitted frame is also
 * fed to the library's own receiver, exactly once. For adapters that do not echo. */
BUSLINK_API void BUSLINK_CALL phcConnectTxToRx(uint32_t flag) BUSLINK_NOEXCEPT;

/* ---- Station, callbacks and statistics ------------------------------------------------ */

/* Own station address (SA of the frames the library sends); initially 0xFF (not set). */
BUSLINK_API void BUSLINK_CALL phcAddress(uint32_t address) BUSLINK_NOEXCEPT;

/* Called on the worker thread for every good frame on the bus, the PC's own included.
 * timestamp is always null; data is valid only during the call. */
typedef void(BUSLINK_CALL* PhcRxCallback)(const void* timestamp, uint32_t da, uint32_t sa,
                                          uint32_t obj, uint32_t length, const uint8_t* data,
                                          uint32_t check);
/* Called on the worker thread with a value, an event number and a text (always null):
 * 0 bus reset done, 5 frame written, 6 frame with wrong check byte dropped, 7 half frame
 * dropped for a byte timeout. */
typedef void(BUSLINK_CALL* PhcStatusCallback)(uint32_t value, uint32_t event, const char* text);

/* A null function switches the callback off. */
BUSLINK_API void BUSLINK_CALL phcRegisterRxCallback(PhcRxCallback function) BUSLINK_NOEXCEPT;
BUSLINK_API void BUSLINK_CALL phcRegisterStatusCallback(PhcStatusCallback function)
    BUSLINK_NOEXCEPT;

/* The library's counters, in this order. */
typedef struct PhcStatistics {
    uint32_t rxFrames;      /* good frames received from other stations */
    uint32_t txFrames;      /* requests sent, once however often repeated */
    uint32_t rxBytes;       /* bytes of the frames in rxFrames */
    uint32_t txBytes;       /* bytes of the requests in txFrames */
    uint32_t busTimeouts;   /* always 0 */
    uint32_t frameTimeouts; /* requests given up after their repeat */
    uint32_t byteTimeouts;  /* half frames dropped after a gap of more than 71 ms */
    uint32_t frameRetries;  /* repeats sent */
    uint32_t busInits;      /* line breaks and port reopen attempts */
    uint32_t crcErrors;     /* frames dropped for a wrong check byte */
    uint32_t cacheRequests; /* entries in the cache request list */
    uint32_t reserved[5];
} PhcStatistics;

/* Fills the 64-byte record and returns 0. */
BUSLINK_API uint32_t BUSLINK_CALL phcStatistics(PhcStatistics* record) BUSLINK_NOEXCEPT;
/* Sets the counters 0-9 to zero and returns 0. */
BUSLINK_API uint32_t BUSLINK_CALL phcStatisticsClear(void) BUSLINK_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* BUSLINK_H */
