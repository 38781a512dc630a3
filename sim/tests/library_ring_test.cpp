// The bus library's ring search against simulated masters: the PC finds the ring (or makes
// one on its own) and leaves the bus-init phase.
#include <gtest/gtest.h>

#include "library_harness.h"

namespace orvane::sim {
namespace {

using harness::EventLog;
using harness::LibraryConnection;
using harness::SimulatorOnPty;
using harness::waitFor;

constexpr const char* kPort = "COM25";

struct RingCase {
    const char* name;
    const char* scenario;
};

const RingCase kRings[] = {
    {"PC alone with a slave", R"({"baud": 19200, "ports": [{"name": "COM25"}],
        "stations": [{"address": 100}]})"},
    {"PC with master 1", R"({"baud": 19200, "ports": [{"name": "COM25"}],
        "stations": [{"address": 1}, {"address": 100}]})"},
    {"PC with master 15", R"({"baud": 19200, "ports": [{"name": "COM25"}],
        "stations": [{"address": 15}, {"address": 100}]})"},
};

TEST(LibraryRing, PcFinishesBusInitWithEveryRing) {
    for (const RingCase& ring : kRings) {
        SCOPED_TRACE(ring.name);
        SimulatorOnPty simulator(ring.scenario, kPort);
        LibraryConnection library(simulator, kPort, 19200);
        ASSERT_TRUE(library.online());
        EXPECT_TRUE(waitFor([] { return EventLog::instance().seen(11); }));
        // Leaving bus init means the PC's token came round: it is held by the PC at times.
        EXPECT_TRUE(waitFor([] { return EventLog::instance().seen(8, 0x0E); }));
    }
}

TEST(LibraryRing, LonePcHoldsTheTokenItself) {
    SimulatorOnPty simulator(kRings[0].scenario, kPort);
    LibraryConnection library(simulator, kPort, 19200);
    ASSERT_TRUE(library.online());
    EXPECT_TRUE(waitFor([] { return phcGetCurActiveMaster() == 0x0E; }));
    EXPECT_TRUE(waitFor([] { return phcGetNextMasterAddr() == 0x0E; }));
}

}  // namespace
}  // namespace orvane::sim
