/* Listens on the appliance bus and prints every frame it hears.
 *   buslink-listen NAME [SECONDS] [BAUD]
 * NAME is a COM name (COM3) or an FTDI adapter's serial number. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "buslink.h"

static volatile sig_atomic_t interrupted = 0;

static void onSignal(int signalNumber) {
    (void)signalNumber;
    interrupted = 1;
}

/* Runs on the worker for every good frame, the PC's own included. It shows at most 16 data bytes,
   so a 20-byte frame prints 16 bytes and " ...". The flush makes each frame appear as soon as it
   is heard. */
static void BUSLINK_CALL onFrame(const void* timestamp, uint32_t da, uint32_t sa, uint32_t obj,
                                 uint32_t length, const uint8_t* data, uint32_t check) {
    (void)timestamp;
    printf("%02X <- %02X %-24s L=%-4u", (unsigned)da, (unsigned)sa, phcObjectDesc(obj),
           (unsigned)length);
    for (uint32_t i = 0; i < length && i < 16; ++i) {
        printf(" %02X", data[i]);
    }
    printf("%s  [%02X]\n", length > 16 ? " ..." : "", (unsigned)check);
    fflush(stdout);
}

static void BUSLINK_CALL onStatus(uint32_t value, uint32_t event, const char* text) {
    (void)text;
    /* Event 5 fires for every frame written to the line, which would flood the output. */
    if (event != 5) { /* frames written are not news here */
        printf("-- event %u (value %u)\n", (unsigned)event, (unsigned)value);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s NAME [SECONDS] [BAUD]\n", argv[0]);
        return 2;
    }
    /* Defaults to 10 seconds; the optional baud rate is set before the port opens, since an open
       port keeps its rate. */
    const long seconds = argc > 2 ? strtol(argv[2], NULL, 10) : 10;
    if (argc > 3) {
        phcBaudrate((uint32_t)strtoul(argv[3], NULL, 10));
    }
    signal(SIGINT, onSignal);
    /* Both callbacks are registered before going online, so the first frames are not missed. */
    phcRegisterRxCallback(onFrame);
    phcRegisterStatusCallback(onStatus);
    if (phcOnlineByName(argv[1]) == 0) {
        fprintf(stderr, "no free port named %s\n", argv[1]);
        return 1;
    }
    const struct timespec tenth = {0, 100000000L};
    /* 100 ms ticks; the loop ends early on SIGINT. */
    for (long i = 0; i < seconds * 10 && !interrupted; ++i) {
        nanosleep(&tenth, NULL);
    }
    phcOffline();
    PhcStatistics statistics;
    phcStatistics(&statistics);
    printf("frames %u, bytes %u, check-byte errors %u, byte timeouts %u, line breaks %u\n",
           (unsigned)statistics.rxFrames, (unsigned)statistics.rxBytes,
           (unsigned)statistics.crcErrors, (unsigned)statistics.byteTimeouts,
           (unsigned)statistics.busInits);
    return 0;
}
