// Arbitrary text as a scenario file: parsed or refused with ScenarioError, never a crash.
#include "assemble.h"

using namespace orvane::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Scenario scenario =
            parseScenario(std::string(reinterpret_cast<const char*>(data), size));
        if (scenario.stations.size() <= 4) {
            assemble(scenario);
        }
    } catch (const ScenarioError&) {
    }
    return 0;
}
