/*
 * Sets up and drives a replay. runReplay checks the options, loads the recording and refuses a COM
 * name that leads anywhere but to a pseudo-terminal. It then builds a one-port bus with a
 * ReplayStation and lets a Runner pace that bus in real time. The loop runs in short slices and,
 * between slices, asks under the runner's lock whether the station has finished. Once it has, the
 * loop runs a further second so the PC can read the tail, then prints the summary. ReplayBus
 * attaches the station to the wire in its constructor, so the Runner gets a bus that is ready to
 * play.
 */
#include "replay_run.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "runner.h"
#include "scenario.h"

namespace orvane::sim {

namespace {

constexpr int kDefaultBaud = 1200;
// After its last byte a replay keeps the port open this long, for the PC to read the tail.
constexpr auto kTail = std::chrono::seconds(1);
constexpr auto kLoopStep = std::chrono::milliseconds(100);

// The baud comes from a positive option first, then the recording's header, then 1200: with
// options.baud 0 and no header the line runs at 1200.
int baudFor(const Recording& recording, const ReplayOptions& options) {
    return options.baud > 0 ? options.baud : recording.baud.value_or(kDefaultBaud);
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void checkOptions(const ReplayOptions& options) {
    if (!isComPortName(options.port)) {
        throw std::runtime_error("--port " + options.port + ": expected COM1 to COM31");
    }
    // Written as a negated range so that a NaN speed, for which both comparisons are false, is
    // rejected too.
    if (!(options.speed >= kSlowestReplay && options.speed <= kFastestReplay)) {
        throw std::runtime_error("--speed must be from 1 to 1000");
    }
}

}  // namespace

// The line uses two stop bits. port_ refers into bus_, so bus_ has to be built first. The station
// places its slots by the wire's byte time and speed, and holds the port so it can wait until the
// PC opens it.
ReplayBus::ReplayBus(const Recording& recording, const ReplayOptions& options)
    : bus_(LineSettings{baudFor(recording, options), 2}), port_(bus_.addPcPort(true)) {
    station_ = std::make_unique<ReplayStation>(
        replaySchedule(recording, bus_.wire().byteTime(), options.speed), options.speed,
        options.loop, &port_);
    bus_.wire().attach(station_.get());
}

// Both the name as given and its lower-case spelling are checked. An absent entry passes, and a
// symlink whose target starts with /dev/pts/ passes. Anything else throws: for example, a COM8
// that is a plain file, or a link to /dev/ttyUSB0.
void refuseRealPort(const std::filesystem::path& folder, const std::string& name) {
    for (const std::string& spelling : {name, lowerCase(name)}) {
        const std::filesystem::path path = folder / spelling;
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        // An entry that cannot be examined, or does not exist, is skipped rather than treated as
        // real.
        if (error || !std::filesystem::exists(status)) {
            continue;
        }
        const std::string target =
            std::filesystem::is_symlink(status) ? std::filesystem::read_symlink(path).string() : "";
        if (target.rfind("/dev/pts/", 0) != 0) {
            throw std::runtime_error(path.string() + " leads to " +
                                     (target.empty() ? "something that is not a link" : target) +
                                     ", not to a simulated port: replay on another COM name");
        }
    }
}

void runReplay(const ReplayOptions& options, const std::atomic<bool>& stop, std::ostream& out) {
    checkOptions(options);
    const Recording recording = loadRecordingFile(options.file);
    const std::filesystem::path folder =
        options.portsDir.empty() ? portsFolder() : options.portsDir;
    // Checked before the runner attaches and links the port under this name.
    refuseRealPort(folder, options.port);
    ReplayBus replay(recording, options);
    Runner runner(replay.bus(), options.speed, folder);
    runner.attach(replay.port(), options.port);
    out << "orvane-sim: replaying " << options.file << " (" << recording.units.size()
        << " lines) at " << replay.bus().line().baud << " baud, speed " << options.speed
        << (options.loop ? ", in a loop" : "") << "\n  PC port " << options.port << " -> "
        << runner.slavePath(options.port) << "; playing once a program opens it" << std::endl;
    // The station is read through withBus, under the runner's lock, as the runner requires of any
    // bus access.
    const auto finished = [&] {
        return runner.withBus([&](Bus&) { return replay.station().finished(); });
    };
    // Slices of 100 ms let both stop and finished be checked between runs of the loop.
    while (!stop.load() && !finished()) {
        runner.run(stop, kLoopStep);
    }
    // The tail second is skipped when stopped, so an interrupt ends the replay at once.
    if (!stop.load()) {
        runner.run(stop, kTail);
    }
    out << "orvane-sim: replayed "
        << runner.withBus([&](Bus&) { return replay.station().summary().text(); }) << std::endl;
}

}  // namespace orvane::sim
