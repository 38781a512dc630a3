/* Joins the appliance bus as a master, lists the controllers it finds and shows a few
 * live RAM values of each from the library's cache, refreshed once a second.
 *   buslink-demo PORT [--seconds N] [--address A] [--baud B] [--ram ADDRESS:LENGTH]
 * PORT is a COM name (COM7) or an FTDI adapter's serial number. Defaults: 10 seconds,
 * own address 14, 1200 baud, RAM 0x0000:4. */
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "buslink.h"

/* Station addresses are one byte, so 256 entries cover every station; onStatus drops any value of
   256 or more, which keeps the array indexes in range. */
#define STATIONS 256
/* Sizes the read buffer in printValues; parseOptions clamps ramLength to it so a read never
   overruns that buffer. */
#define MOST_RAM_BYTES 16

struct Options {
    const char* port;
    long seconds;
    unsigned address;
    unsigned baud;
    unsigned ramAddress;
    unsigned ramLength;
};

/* Set only by the SIGINT handler; the main loop checks it every tick, so Ctrl+C still takes the PC
   offline and prints the statistics. */
static volatile sig_atomic_t interrupted = 0;
/* Set on the worker thread when a station's identity becomes known. */
static atomic_int identified[STATIONS];

static void onSignal(int signalNumber) {
    (void)signalNumber;
    interrupted = 1;
}

/* Runs on the library's worker thread. Only event 1 matters here; the flag is stored atomically
   because printNewStations reads it from the main thread. */
static void BUSLINK_CALL onStatus(uint32_t value, uint32_t event, const char* text) {
    (void)text;
    if (event == 1 && value < STATIONS) { /* a station's checksum or group is known */
        atomic_store(&identified[value], 1);
    }
}

static int usage(const char* program) {
    fprintf(stderr,
            "usage: %s PORT [--seconds N] [--address A] [--baud B] [--ram ADDRESS:LENGTH]\n",
            program);
    return 2;
}

/* Defaults are set first. Each option consumes the next argument, which the ++i at the end of the
   loop skips. The first argument not starting with '-' is the port. A second such argument, an
   unknown option or an option with no value returns 0. strtoul with base 0 accepts 0x hex, so
   "--ram 0x10:8" gives address 16 and length 8, and "--ram 0x10" gives length 1. */
static int parseOptions(int argc, char** argv, struct Options* options) {
    options->port = NULL;
    options->seconds = 10;
    options->address = 14;
    options->baud = 1200;
    options->ramAddress = 0;
    options->ramLength = 4;
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        if (strcmp(argv[i], "--seconds") == 0 && value) {
            options->seconds = strtol(value, NULL, 0);
        } else if (strcmp(argv[i], "--address") == 0 && value) {
            options->address = (unsigned)strtoul(value, NULL, 0);
        } else if (strcmp(argv[i], "--baud") == 0 && value) {
            options->baud = (unsigned)strtoul(value, NULL, 0);
        } else if (strcmp(argv[i], "--ram") == 0 && value) {
            char* end = NULL;
            options->ramAddress = (unsigned)strtoul(value, &end, 0);
            options->ramLength = *end == ':' ? (unsigned)strtoul(end + 1, NULL, 0) : 1;
        } else if (argv[i][0] != '-' && options->port == NULL) {
            options->port = argv[i];
            /* The port takes no value argument, so the ++i below must be skipped. */
            continue;
        } else {
            return 0;
        }
        ++i;
    }
    /* Both 0 and anything above 16 become 16; for example "--ram 0:0" reads 16 bytes. */
    if (options->ramLength == 0 || options->ramLength > MOST_RAM_BYTES) {
        options->ramLength = MOST_RAM_BYTES;
    }
    return options->port != NULL;
}

/* Event 1 fires when either half of the identity arrives, so both values are checked as well. The
   PC's own entry is skipped. shown makes each station print and register its RAM range (type 0)
   exactly once; the library then keeps that range fresh. */
static void printNewStations(int* shown, const struct Options* options) {
    for (unsigned station = 0; station < STATIONS; ++station) {
        /* Reported once both halves of the identity are in. */
        if (shown[station] || !atomic_load(&identified[station]) || station == options->address ||
            phcDeviceChecksum(station) == 0 || phcDeviceGroup(station) == 0) {
            continue;
        }
        shown[station] = 1;
        printf("found station %u: checksum %08X, group %04X\n", station,
               (unsigned)phcDeviceChecksum(station), (unsigned)phcDeviceGroup(station));
        ksCacheRequest(0, station, options->ramAddress, options->ramLength);
    }
}

/* Reads only the cache and never waits for the bus. The "fresh" label needs every byte fresh;
   stale bytes are printed all the same. */
static void printValues(const int* shown, const struct Options* options, long second) {
    for (unsigned station = 0; station < STATIONS; ++station) {
        if (!shown[station]) {
            continue;
        }
        uint8_t value[MOST_RAM_BYTES];
        const uint32_t fresh =
            ksCacheRead(0, station, options->ramAddress, options->ramLength, value);
        printf("%3lds  station %u RAM %04X:", second, station, options->ramAddress);
        for (unsigned i = 0; i < options->ramLength; ++i) {
            printf(" %02X", value[i]);
        }
        printf("  %s\n", fresh ? "fresh" : "stale");
    }
}

int main(int argc, char** argv) {
    struct Options options;
    if (!parseOptions(argc, argv, &options)) {
        return usage(argv[0]);
    }
    /* Settings go in before phcOnlineByName because the baud rate applies at the next port open
       and the address shapes the next bus reset. */
    signal(SIGINT, onSignal);
    phcRegisterStatusCallback(onStatus);
    phcAddress(options.address);
    phcBaudrate(options.baud);
    /* Units are 100 ms, so the PC holds the token for at most 800 ms. */
    phcActiveTime(8);
    ksCacheRequestClear();
    if (phcOnlineByName(options.port) == 0) {
        fprintf(stderr, "no free port named %s\n", options.port);
        return 1;
    }
    printf("on the bus as station %u through %s (library %s)\n", options.address, options.port,
           phcVersion());
    fflush(stdout);

    int shown[STATIONS] = {0};
    const struct timespec tenth = {0, 100000000L};
    /* Each tick lasts 100 ms, so 10 seconds gives 100 ticks. */
    for (long tick = 0; tick < options.seconds * 10 && !interrupted; ++tick) {
        printNewStations(shown, &options);
        /* Ticks 9, 19, 29 and so on end a whole second; tick 29 prints as second (29+1)/10 = 3. */
        if (tick % 10 == 9) {
            printValues(shown, &options, (tick + 1) / 10);
        }
        fflush(stdout);
        nanosleep(&tenth, NULL);
    }
    /* phcOffline waits for the worker to end, so onStatus cannot run once the callback is cleared. */
    phcOffline();
    phcRegisterStatusCallback(NULL);

    PhcStatistics statistics;
    phcStatistics(&statistics);
    printf("frames received %u, requests sent %u, given up %u, check-byte errors %u\n",
           (unsigned)statistics.rxFrames, (unsigned)statistics.txFrames,
           (unsigned)statistics.frameTimeouts, (unsigned)statistics.crcErrors);
    return 0;
}
