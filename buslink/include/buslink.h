/*
 * buslink: the bus driver library of Orvane.
 *
 * The library makes the PC a master on the appliance bus: it connects through one serial
 * port, cuts the byte stream on the line into frames, takes part in token passing, sends
 * queued frames and the cache's read requests while it holds the token, learns every
 * station's identity, and keeps a cache of the stations' memories fresh by snooping the
 * answers on the bus. The program never waits for the bus: it reads the cache. A second,
 * point-to-point protocol (ksSetProtocol(0)) serves the same functions over a direct link
 * to one device.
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
 *     reads the line as bytes arrive and runs the link and token timers on their
 *     millisecond. While the PC holds the token it steps when the rules need it: at once
 *     when a frame has ended on an idle bus (the next request follows an answer directly)
 *     or work waits (queued frames, cache requests, a token pass asked for: these wake
 *     the worker), else when the holding may end (the minimum active time; for a PC alone
 *     in the ring, the end of the active time, when it keeps the token anew).
 *   - The transmit queue (phcScheduleFrame, phcClearQueue, phcItemsInQueue, ksCacheWrite,
 *     ksRequest, ksFlashRequest) is guarded; any thread may use it.
 *   - One library mutex guards the cache request list, the cached areas and the flash
 *     area. Every ks... function takes it briefly; none waits for the bus.
 *   - Device-table and token queries read single values without a lock.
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
 * Meant for answers given from inside the receive callback. Returns 1 when the frame
 * reached the port, 0 when it was refused, no connection runs, the port is not open, or
 * the connection runs the point-to-point protocol (which sends no frames). */
BUSLINK_API uint32_t BUSLINK_CALL phcTxFrame(uint32_t reserved1, uint32_t reserved2, uint32_t da,
                                             uint32_t sa, uint32_t obj, uint32_t length,
                                             const uint8_t* data) BUSLINK_NOEXCEPT;

/* Bus init on the running connection: the worker holds the line in the break state for
 * 200 ms, releases it, resets the bus and the receiver. Returns at once. A PC that only
 * listens (own address 0x10 or above) drives no break: it resets the bus and the receiver
 * at once. */
BUSLINK_API void BUSLINK_CALL phcTxBusInit(void) BUSLINK_NOEXCEPT;

/* ---- Ports and connection ------------------------------------------------------------ */

/* Probes a port and writes its description (at most 127 characters and the terminating
 * zero) into text, which holds at least 128 bytes. Returns 0 unavailable, 1 available,
 * 2 in use. COM descriptions: "COM3", "COM3 [in use]", "COM3 [unavailable]". FTDI
 * descriptions: "<serial>: <description> device <n>", "XXXXXXXX: <description> device
 * (in use)", "device <n> [unavailable]". A COM probe blocks the caller at most 100 ms. */
BUSLINK_API uint32_t BUSLINK_CALL phcPortAvailable(uint32_t index, char* text) BUSLINK_NOEXCEPT;

/* Selects the port and starts a connection. With an index other than the current one,
 * the running connection is stopped first. Before the worker starts, on the calling
 * thread, the transmit queue and the cache request list are emptied and the cache comes
 * online: whatever the caller queues or requests once phcOnline has returned is kept.
 * Returns a nonzero handle when a worker was started, 0 when one already runs (on this
 * index). */
BUSLINK_API uintptr_t BUSLINK_CALL phcOnline(uint32_t index) BUSLINK_NOEXCEPT;

/* Probes the indices 0-286 in ascending order and connects to the first available port
 * that name names in whole (case-insensitive): a COM name such as "COM3" (not COM31), or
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

/* Own station address (SA of the frames the library sends); initially 0xFF (not set).
 * 0-15 makes the PC a master; any other address only listens. Shapes the next bus reset. */
BUSLINK_API void BUSLINK_CALL phcAddress(uint32_t address) BUSLINK_NOEXCEPT;
/* Longest token holding in units of 100 ms; initially 1. */
BUSLINK_API void BUSLINK_CALL phcActiveTime(uint32_t units) BUSLINK_NOEXCEPT;
/* Shortest token holding when there is nothing to send, in units of 100 ms; initially 0. */
BUSLINK_API void BUSLINK_CALL phcMinActiveTime(uint32_t units) BUSLINK_NOEXCEPT;
/* Fast connect (nonzero low byte): offer the first token to itself after 100 ms, and join
 * a running ring by taking a token another master offers to a third station. */
BUSLINK_API void BUSLINK_CALL phcFastConnect(uint32_t flag) BUSLINK_NOEXCEPT;
/* Slave connect: act as the only master after the first offer nobody takes. */
BUSLINK_API void BUSLINK_CALL phcSlaveConnect(uint32_t flag) BUSLINK_NOEXCEPT;

/* Called on the worker thread for every good frame on the bus, the PC's own included.
 * timestamp is always null; data is valid only during the call. */
typedef void(BUSLINK_CALL* PhcRxCallback)(const void* timestamp, uint32_t da, uint32_t sa,
                                          uint32_t obj, uint32_t length, const uint8_t* data,
                                          uint32_t check);
/* Called on the worker thread with a value, an event number and a text (always null):
 *    0 (value 0)         a bus reset has been done
 *    1 (station)         the station's checksum or group has just become known
 *    3 (station)         a station was given up as lost; its device-table entry cleared
 *    4 (value 0)         a request was given up (not reported while the ring is searched)
 *    5 (value 0)         a frame was written to the line
 *    6 (value 0)         a frame with a wrong check byte was dropped (not while searching)
 *    7 (value 0)         a half frame was dropped for a byte timeout
 *    8 (own address)     the PC holds the token and the bus is idle (every token step)
 *   11 (value 0)         the link has left the bus-init phase */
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
    uint32_t strayAnswers;  /* answer frames to the PC that answer no request in progress:
                               from another station, of another length, or late */
    uint32_t reserved[4];
} PhcStatistics;

/* ---- Transmit queue and token --------------------------------------------------------- */

/* Copies a frame into the transmit queue: at the front when the low byte of priority is
 * nonzero, else at the back. It goes out during a later token holding. data may be null
 * when length is 0. Returns 1, or 0 when refused (length above 65535, data missing). */
BUSLINK_API uint32_t BUSLINK_CALL phcScheduleFrame(uint32_t reserved, uint32_t priority,
                                                   uint32_t da, uint32_t sa, uint32_t obj,
                                                   uint32_t length,
                                                   const uint8_t* data) BUSLINK_NOEXCEPT;
/* Does nothing. */
BUSLINK_API void BUSLINK_CALL phcTx(uint32_t reserved) BUSLINK_NOEXCEPT;
/* Drops every queued frame. */
BUSLINK_API void BUSLINK_CALL phcClearQueue(void) BUSLINK_NOEXCEPT;
/* Number of queued frames. */
BUSLINK_API uint32_t BUSLINK_CALL phcItemsInQueue(void) BUSLINK_NOEXCEPT;
/* A PC that holds the token passes it at its next token step. */
BUSLINK_API void BUSLINK_CALL phcPassToken(void) BUSLINK_NOEXCEPT;
/* The master the token is passed to; 0xFF while none is known. */
BUSLINK_API uint32_t BUSLINK_CALL phcGetNextMasterAddr(void) BUSLINK_NOEXCEPT;
/* The source address of the last TOKEN_ACK seen on the bus. */
BUSLINK_API uint32_t BUSLINK_CALL phcGetCurActiveMaster(void) BUSLINK_NOEXCEPT;
/* Milliseconds since the current token holding began. */
BUSLINK_API uint32_t BUSLINK_CALL phcActiveTimer(void) BUSLINK_NOEXCEPT;

/* ---- Device table ---------------------------------------------------------------------- */

/* A station's 16-bit device group (0 = not known yet; 0x00AA = it refuses the question)
 * and 32-bit firmware checksum (0 = not known yet). The PC's own entry reads 0x0900 and
 * 0xAAAAAAAA. Only the low byte of address counts.
 * A master PC asks every station it hears for what it does not know yet, one question at
 * a time and at most one a second per station, so the cache's requests always go out.
 * A NACK, a short answer or a zero value refuses that half: it stays 0 (the group reads
 * 0x00AA after a NACK) and is not asked for again until the station is cleared (lost,
 * phcDeviceInformationClear, a bus reset) or the connection starts again. */
BUSLINK_API uint32_t BUSLINK_CALL phcDeviceGroup(uint32_t address) BUSLINK_NOEXCEPT;
BUSLINK_API uint32_t BUSLINK_CALL phcDeviceChecksum(uint32_t address) BUSLINK_NOEXCEPT;
/* Forgets a station's identity (its write sizes become 1); 256 or more: every station. */
BUSLINK_API void BUSLINK_CALL phcDeviceInformationClear(uint32_t address) BUSLINK_NOEXCEPT;

/* ---- Statistics and version ------------------------------------------------------------ */

/* Fills the 64-byte record and returns 0. */
BUSLINK_API uint32_t BUSLINK_CALL phcStatistics(PhcStatistics* record) BUSLINK_NOEXCEPT;
/* Sets every counter to zero (cacheRequests, a state, stays) and returns 0. */
BUSLINK_API uint32_t BUSLINK_CALL phcStatisticsClear(void) BUSLINK_NOEXCEPT;

/* "DLL V2.5.02.00", a constant text. */
BUSLINK_API const char* BUSLINK_CALL phcVersion(void) BUSLINK_NOEXCEPT;

/* ---- Memory cache ------------------------------------------------------------------------
 * Memory types: 0 RAM, 1 EEPROM, 2 XRAM, 3 XEEPROM, each with 16-bit addresses. A range is
 * accepted only when type is 0-3 and address + length is at most 65535. The cache exists
 * while a connection runs ("online"); its bytes are fresh once an answer carrying them has
 * been seen on the bus, and stay fresh until their mask is cleared or the connection ends,
 * or until the library no longer knows them to be current:
 * - a registered range the PC read without getting its answer (given up, refused, or
 *   answered with other bytes than asked for) is stale once the PC has finished with it;
 * - a master PC that has registered ranges but sent no read for five seconds (the token
 *   elsewhere, a long bus init, a queue of writes) marks them all stale, once;
 * - a station given up as lost, or found running another firmware, has all its bytes
 *   stale. A station that missed an answer is asked for its checksum again when next
 *   heard: another checksum reports it lost (status event 3), then its new identity. */

/* 1 bus protocol (default), 0 point-to-point protocol: returns 1 and takes effect at the
 * next phcOnline. Anything else returns 0 and changes nothing.
 * The point-to-point protocol talks to one device, always station 0, over a direct link
 * (8N1, every byte echoed). Its connection searches the port indices 0-286 for a device
 * that answers and stores the index found (phcOnline's index is only where it starts
 * from). It then serves one queued frame or cache request every 20 ms, with the same
 * cache, statistics and callbacks as on the bus. RAM and XRAM are reached with one
 * address byte: ranges ending beyond 256 are refused (status event 4, nothing sent), as
 * are write frames with more than 255 data bytes. READ_XEEPROM is not served. */
BUSLINK_API uint32_t BUSLINK_CALL ksSetProtocol(uint32_t protocol) BUSLINK_NOEXCEPT;
/* Longest merged read request: the low byte clamped to 8-128, stored and returned. */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheMaxFrameLength(uint32_t length) BUSLINK_NOEXCEPT;
/* Brings the cache online, empty, and clears the request list (done by every connection
 * start); returns 1. ksCacheOffline empties it and takes it offline (connection end). */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheOnline(void) BUSLINK_NOEXCEPT;
BUSLINK_API void BUSLINK_CALL ksCacheOffline(void) BUSLINK_NOEXCEPT;
/* Registers a range to keep fresh: merged with a registered range of the same station and
 * type when the gap is at most 16 bytes and the merged range fits in the longest frame,
 * else added. Repeating a covered range changes nothing. Returns 1, 0 for a bad range. */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheRequest(uint32_t type, uint32_t device, uint32_t address,
                                                 uint32_t length) BUSLINK_NOEXCEPT;
/* Forgets every registered range; returns 1. */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheRequestClear(void) BUSLINK_NOEXCEPT;
/* Queues one read of the range; returns 1, 0 for a bad range. */
BUSLINK_API uint32_t BUSLINK_CALL ksRequest(uint32_t type, uint32_t device, uint32_t address,
                                            uint32_t length) BUSLINK_NOEXCEPT;
/* Fresh means the station said so: a read is stored only from the answer that follows it
 * directly on the bus, from the station asked, to the station that asked, with exactly
 * the bytes asked for. After a request that needed its repeat the PC keeps the line quiet
 * until a late duplicate answer would have come, and drops it (strayAnswers).
 * Copies cached bytes into buffer (length bytes); returns 1 when every byte is fresh.
 * Stale bytes are copied too (zeros where nothing was ever received). A bad range or a
 * null buffer returns 0 and leaves the buffer untouched. */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheRead(uint32_t type, uint32_t device, uint32_t address,
                                              uint32_t length, uint8_t* buffer) BUSLINK_NOEXCEPT;
/* The freshness bytes of the range (nonzero = fresh), for the caller to clear bytes and
 * mark them stale; null when the cache is offline, the range is bad or nothing of that
 * station and type was ever received. The pointer stays valid while the library is
 * loaded: after the connection ends it points at bytes that count for nothing until the
 * same station and type are filled again, and then it is theirs again. Writes through it
 * are not synchronised with the worker, which stores freshness bytes as answers arrive: a
 * byte cleared at that moment may end up fresh (its new value) or stale. */
BUSLINK_API uint8_t* BUSLINK_CALL ksCacheMask(uint32_t type, uint32_t device, uint32_t address,
                                              uint32_t length) BUSLINK_NOEXCEPT;
/* Marks every cached byte stale; returns 1, 0 when the cache is offline. */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheMaskClear(void) BUSLINK_NOEXCEPT;
/* Queues write frames of at most the station's write size each (ksWriteSize; 1 after a
 * device-table clear). Returns 1, 0 for a bad range or missing data. */
BUSLINK_API uint32_t BUSLINK_CALL ksCacheWrite(uint32_t type, uint32_t device, uint32_t address,
                                               uint32_t length,
                                               const uint8_t* data) BUSLINK_NOEXCEPT;
/* Largest number of bytes per write frame for the station and type: min(size, 255);
 * 0 means 255. */
BUSLINK_API void BUSLINK_CALL ksWriteSize(uint32_t type, uint32_t device,
                                          uint32_t size) BUSLINK_NOEXCEPT;
/* One step of writing length bytes and confirming them through the cache; repeat until it
 * returns 0 (the number of bytes not yet confirmed). invalidate (low byte nonzero) marks
 * the range stale first. status may be null, else gets per byte: 3 confirmed, 2 write
 * queued, 1 waiting for room in the queue (left alone while the byte is stale). */
BUSLINK_API uint32_t BUSLINK_CALL ksWriteAndVerify(uint32_t type, uint32_t device, uint32_t address,
                                                   uint32_t length, const uint8_t* data,
                                                   uint32_t invalidate,
                                                   uint8_t* status) BUSLINK_NOEXCEPT;
/* Stores bytes into the cache and marks them fresh (ignored for a bad range or offline). */
BUSLINK_API void BUSLINK_CALL ksCacheAdd(uint32_t type, uint32_t device, uint32_t address,
                                         uint32_t length, const uint8_t* data) BUSLINK_NOEXCEPT;
/* The snooping step the library runs for every good frame: a read request is remembered,
 * and when the very next frame is its answer, the bytes it carries are stored. */
BUSLINK_API void BUSLINK_CALL ksCacheSnoop(uint32_t da, uint32_t sa, uint32_t obj, uint32_t length,
                                           const uint8_t* data) BUSLINK_NOEXCEPT;

/* ---- Flash area ---------------------------------------------------------------------------
 * One station's flash, read with 32-bit addresses into an area that grows from 2,000,000
 * bytes up to 64 MiB. */

/* Selects the station and queues READ_NVMEM32 requests covering the range, at most chunk
 * bytes each (low 16 bits). The requested part already in the area is marked missing.
 * Returns 1; 0 when the cache is offline, chunk is 0, the range ends beyond 64 MiB or it
 * needs more than 65,536 requests. */
BUSLINK_API uint32_t BUSLINK_CALL ksFlashRequest(uint32_t device, uint32_t address, uint32_t length,
                                                 uint32_t chunk) BUSLINK_NOEXCEPT;
/* 1 with the bytes copied when all are present; 0 with zeros when some are missing;
 * 2 when offline, for a station other than the selected one, or a null buffer. */
BUSLINK_API uint32_t BUSLINK_CALL ksFlashRead(uint32_t device, uint32_t address, uint32_t length,
                                              uint8_t* buffer) BUSLINK_NOEXCEPT;
/* Stores bytes for the selected station (what the snooping does with flash answers). */
BUSLINK_API void BUSLINK_CALL ksFlashAdd(uint32_t device, uint32_t address, uint32_t length,
                                         const uint8_t* data) BUSLINK_NOEXCEPT;

/* The boot loader is no longer driven from here: these only write a trace line.
 * ksLoaderEnable and ksLoaderReset return 1, ksLoaderWriteBinary 0. */
BUSLINK_API uint32_t BUSLINK_CALL ksLoaderEnable(uint32_t reserved) BUSLINK_NOEXCEPT;
BUSLINK_API uint32_t BUSLINK_CALL ksLoaderWriteBinary(uintptr_t reserved1,
                                                      uintptr_t reserved2) BUSLINK_NOEXCEPT;
BUSLINK_API uint32_t BUSLINK_CALL ksLoaderReset(void) BUSLINK_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* BUSLINK_H */
