/*
 * Probes one port for the port list and writes its description text. Indices below the FTDI limit
 * go to the FTDI listing, and the rest go to a COM probe (index 35 is COM3). A COM probe opens and
 * closes the device on its own thread and stores the outcome in a per-COM atomic slot. The caller
 * waits for the thread at most the probe wait, then reads that slot. Each thread is kept in a list
 * with its shared Job, finished ones are joined before a new one starts, and the destructor joins
 * the rest.
 */
#include "port_probe.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <string>

#include "ftdi_transport.h"
#include "port_names.h"
#include "serial_transport.h"

namespace buslink {
namespace {

constexpr auto kComProbeWait = std::chrono::milliseconds(100);
constexpr const char* kDefaultFtdiDescription = "RL-Bus-to-USB";

uint32_t probeResultOf(OpenResult open) {
    switch (open) {
        case OpenResult::Opened:
            return kProbeFree;
        case OpenResult::InUse:
            return kProbeInUse;
        case OpenResult::Unavailable:
            break;
    }
    return kProbeUnavailable;
}

}  // namespace

// Completion of one probe thread, shared between the thread and its waiting caller.
struct PortProber::Job {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    void finish() {
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    }
    bool waitFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups; false means the wait ran out before finish().
        return finished.wait_for(lock, limit, [this] { return done; });
    }
    bool isDone() {
        std::lock_guard lock(mutex);
        return done;
    }
};

PortProber::~PortProber() {
    std::lock_guard lock(jobsMutex_);
    for (auto& [thread, job] : jobs_) {
        thread.join();
    }
}

uint32_t PortProber::probe(uint32_t index, char* text) {
    if (index < kFtdiIndexLimit) {
        return probeFtdi(index, text);
    }
    return probeCom(comNumberOfIndex(index), text);
}

uint32_t PortProber::probeFtdi(unsigned deviceNumber, char* text) {
    const FtdiListing listing = listFtdiDevice(deviceNumber);
    const std::string description =
        listing.description.empty() ? kDefaultFtdiDescription : listing.description;
    switch (listing.status) {
        case FtdiListing::Status::Free:
            // %.8s keeps at most eight characters of the serial number, and snprintf truncates the
            // text to kPortTextSize.
            std::snprintf(text, kPortTextSize, "%.8s: %s device %u", listing.serial.c_str(),
                          description.c_str(), deviceNumber);
            return kProbeFree;
        case FtdiListing::Status::InUse:
            std::snprintf(text, kPortTextSize, "XXXXXXXX: %s device (in use)", description.c_str());
            return kProbeInUse;
        case FtdiListing::Status::Missing:
            break;
    }
    std::snprintf(text, kPortTextSize, "device %u [unavailable]", deviceNumber);
    return kProbeUnavailable;
}

uint32_t PortProber::probeCom(unsigned comNumber, char* text) {
    // Shared with the thread, so the Job stays alive after this call returns while the probe still
    // runs.
    auto job = std::make_shared<Job>();
    startJob(comNumber, job);
    // A probe still running after the wait reports what its thread has stored so far.
    job->waitFor(kComProbeWait);
    uint32_t result = comResults_[comNumber].load();
    // Bounds the value to the three templates, so kTemplates is never indexed past its end.
    if (result > kProbeInUse) {
        result = kProbeUnavailable;
    }
    static constexpr const char* kTemplates[] = {"COM%u [unavailable]", "COM%u", "COM%u [in use]"};
    std::snprintf(text, kPortTextSize, kTemplates[result], comNumber);
    return result;
}

void PortProber::startJob(unsigned comNumber, const std::shared_ptr<Job>& job) {
    // Called before taking jobsMutex_ because reapFinishedJobs locks the same mutex itself.
    reapFinishedJobs();
    std::lock_guard lock(jobsMutex_);
    jobs_.emplace_back(std::thread([this, comNumber, job] {
                           runComProbe(comNumber);
                           job->finish();
                       }),
                       job);
}

void PortProber::runComProbe(unsigned comNumber) {
    comResults_[comNumber].store(kProbeUnavailable);
    // exchange returns the previous flag, so only one thread at a time opens a given port, and a
    // second probe leaves unavailable in the slot.
    if (comBusy_[comNumber].exchange(true)) {
        return;  // an earlier probe of this port is still running
    }
    const std::string path = comDevicePath(comNumber);
    if (!path.empty()) {
        int fd = -1;
        const OpenResult open = openSerialExclusive(path, fd);
        if (open == OpenResult::Opened) {
            closeSerial(fd);
        }
        comResults_[comNumber].store(static_cast<uint8_t>(probeResultOf(open)));
    }
    comBusy_[comNumber].store(false);
}

void PortProber::reapFinishedJobs() {
    std::lock_guard lock(jobsMutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // Only threads whose Job has finished are joined here, so this never blocks on a hanging
        // device.
        if (it->second->isDone()) {
            it->first.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace buslink
