// Probing ports for the port list: a description text and 0 (unavailable), 1 (free) or
// 2 (in use). A COM port is probed on a short-lived thread that the caller waits for at
// most 100 ms, so a hanging device never blocks the caller longer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace buslink {

constexpr size_t kPortTextSize = 128;

enum ProbeResult : uint32_t { kProbeUnavailable = 0, kProbeFree = 1, kProbeInUse = 2 };

class PortProber {
public:
    PortProber() = default;
    PortProber(const PortProber&) = delete;
    PortProber& operator=(const PortProber&) = delete;
    // Waits for probe threads still running: none may outlive the library.
    ~PortProber();

    // Writes the description into text (kPortTextSize bytes) and returns the result.
    uint32_t probe(uint32_t index, char* text);

private:
    struct Job;

    uint32_t probeCom(unsigned comNumber, char* text);
    uint32_t probeFtdi(unsigned deviceNumber, char* text);
    void runComProbe(unsigned comNumber);
    void startJob(unsigned comNumber, const std::shared_ptr<Job>& job);
    void reapFinishedJobs();

    std::array<std::atomic<uint8_t>, 32> comResults_{};
    std::array<std::atomic<bool>, 32> comBusy_{};
    std::mutex jobsMutex_;
    std::list<std::pair<std::thread, std::shared_ptr<Job>>> jobs_;
};

}  // namespace buslink
