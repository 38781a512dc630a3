// orvane-sim: the appliance bus and its controllers on pseudo-terminals.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>

#include "assemble.h"
#include "line_trace.h"
#include "list_file.h"
#include "replay_run.h"
#include "runner.h"

namespace {

// Set by the signal handler and polled by the simulator and replay loops. Atomic, so the handler's
// write is seen by the loop.
std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

// Empty strings mean the scenario's value or the default applies.
struct Options {
    std::string scenario = "demo";
    double seconds = 0;
    double speed = 1.0;
    bool trace = false;
    bool traceHex = false;
    std::string traceFile;
    std::string portsDir;
    std::string filesDir;
    std::string controlPath;
    std::string clock;
    std::string port;
};

// The scenario with the command line's clock and port in place of its own.
orvane::sim::Scenario scenarioFor(const Options& options) {
    using namespace orvane::sim;
    // Only the exact word "demo" selects the built-in scenario. Anything else is read as a
    // scenario file path.
    Scenario scenario =
        options.scenario == "demo" ? demoScenario() : loadScenarioFile(options.scenario);
    if (!options.clock.empty()) {
        scenario.clock = parseClockTime(options.clock);
    }
    if (!options.port.empty()) {
        // The name is checked before the scenario is touched, so a bad --port changes nothing.
        if (!isComPortName(options.port)) {
            throw ScenarioError("--port " + options.port + ": expected COM1 to COM31");
        }
        // A scenario without ports gets one, with echo unless the line is point-to-point.
        // Otherwise only the first port is renamed.
        if (scenario.ports.empty()) {
            scenario.ports.push_back({options.port, !scenario.pointToPoint});
        } else {
            scenario.ports.front().name = options.port;
        }
    }
    return scenario;
}

int run(const Options& options) {
    using namespace orvane::sim;
    const Scenario scenario = scenarioFor(options);
    AssembledBus assembled = assemble(scenario);
    // Assembly runs first, so a scenario that fails to assemble stops before any file is written.
    if (!options.filesDir.empty()) {
        writeDeviceFiles(scenario, options.filesDir);
        std::cout << "orvane-sim: list files and device lists written to " << options.filesDir
                  << "\n";
    }
    // A trace file takes precedence over standard output. --trace-hex picks the hex style for
    // either destination. traceFile and trace are declared before runner, so they outlive it and
    // the observer's reference stays valid.
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "orvane-sim: cannot write " << options.traceFile << "\n";
            return 1;
        }
        traceOut = &traceFile;
    } else if (options.trace || options.traceHex) {
        traceOut = &std::cout;
    }
    std::unique_ptr<LineTrace> trace;
    if (traceOut != nullptr) {
        trace = std::make_unique<LineTrace>(
            *traceOut, options.traceHex ? LineTrace::Style::Hex : LineTrace::Style::Frames,
            assembled.bus->line().baud);
        // Every byte on the wire is passed to the trace together with its time.
        assembled.bus->wire().observe(
            [&trace](std::uint8_t byte, Micros at) { trace->byte(byte, at); });
    }
    Runner runner(
        *assembled.bus, options.speed,
        options.portsDir.empty() ? portsFolder() : std::filesystem::path(options.portsDir));
    const LineSettings line = assembled.bus->line();
    std::cout << "orvane-sim: " << options.scenario << " bus at " << line.baud << " baud, "
              << assembled.bus->controllers().size() << " controllers\n";
    for (const auto& controller : assembled.bus->controllers()) {
        const auto& config = controller->core().config();
        // printf and cout share standard output, and the order holds because iostreams are synced
        // with stdio by default.
        std::printf("  station %3u (0x%02X) %-7s %-20s checksum %08X group %04X\n", config.address,
                    config.address, config.isMaster() ? "master" : "slave", config.name.c_str(),
                    config.checksum, config.group);
    }
    // Each PC port is attached under its COM name, and slavePath gives the pseudo-terminal its
    // link points to.
    for (auto& [setup, port] : assembled.ports) {
        runner.attach(*port, setup.name);
        std::cout << "  PC port " << setup.name << " -> " << runner.slavePath(setup.name)
                  << (setup.echo ? "" : " (no echo)") << "\n";
    }
    ControlCommands commands(*assembled.bus, &runner);
    std::unique_ptr<ControlSocket> control;
    // The control socket exists only with --control and is served by the runner's loop.
    if (!options.controlPath.empty()) {
        control = std::make_unique<ControlSocket>(options.controlPath);
        runner.serveControl(*control, commands);
        std::cout << "  control socket " << options.controlPath << "\n";
    }
    // Flushed so the banner appears before the run loop takes over.
    std::cout.flush();
    // A duration of zero or less gives a year-long limit, so the run ends on a signal. 2.5 s
    // becomes 2500 ms.
    const auto limit = options.seconds > 0
                           ? std::chrono::milliseconds(static_cast<long>(options.seconds * 1000))
                           : std::chrono::hours(24 * 365);
    // Returns once stopRequested is set or the limit has passed.
    runner.run(stopRequested, limit);
    return 0;
}

CLI::App* addReplayCommand(CLI::App& app, orvane::sim::ReplayOptions& options) {
    CLI::App* replay = app.add_subcommand(
        "replay",
        "play a recording (a trace file, see sim/README.md) onto a pseudo-terminal linked as "
        "a COM name, as another master's traffic, for a program listening on the bus. Never "
        "onto a real port.");
    // The recording is a required positional argument.
    replay->add_option("file", options.file, "the recording")->required();
    replay->add_option("-p,--port", options.port, "COM name of the replay's port, COM1 to COM31")
        ->capture_default_str();
    replay
        ->add_option("-s,--speed", options.speed,
                     "how much faster than recorded, 1 to 1000 (a half frame dropped after a "
                     "gap keeps a gap the listener notices)")
        ->capture_default_str();
    replay->add_flag("--loop", options.loop, "play the recording again and again until Ctrl-C");
    replay->add_option("--baud", options.baud,
                       "the line's baud (default: the recording's header, else 1200)");
    replay->add_option("--ports-dir", options.portsDir,
                       "folder of the COM links (default as for the simulator)");
    return replay;
}

int replayMain(const orvane::sim::ReplayOptions& options) {
    // Any failure in the replay is reported on standard error and gives exit code 1.
    try {
        orvane::sim::runReplay(options, stopRequested, std::cout);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "orvane-sim replay: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "orvane-sim: the appliance bus and its controllers on pseudo-terminals.\n"
        "Each PC port is a pseudo-terminal linked as its COM name in the ports folder, where\n"
        "the bus library finds it (phcOnlineByName(\"COM7\")). Scenario keys: sim/README.md."};
    Options options;
    app.add_option("scenario", options.scenario,
                   "\"demo\" (boiler master at 1, room unit at 100, port COM7) or a scenario "
                   "JSON file")
        ->capture_default_str();
    app.add_option("-d,--duration", options.seconds,
                   "seconds of real time to run; 0 runs until Ctrl-C or SIGTERM")
        ->capture_default_str();
    // PositiveNumber rejects 0 and negative speeds.
    app.add_option("-s,--speed", options.speed,
                   "how much faster than real time the line and the controllers run (the PC "
                   "side keeps real time, so use 1 with the bus library)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("-p,--port", options.port,
                   "COM name of the first PC port, COM1 to COM31 (default: the scenario's; "
                   "COM7 in the demo)");
    app.add_option("--clock", options.clock,
                   "start of the controllers' real-time clocks: \"YYYY-MM-DD hh:mm:ss\" or "
                   "\"now\" (UTC; default: the scenario's \"clock\", else 2025-11-30 12:00:00)");
    app.add_flag("-t,--trace", options.trace,
                 "print every frame on the line, time-stamped, to standard output");
    app.add_flag("--trace-hex", options.traceHex, "print every byte on the line in hex instead");
    app.add_option("--trace-file", options.traceFile,
                   "write the trace to this file instead of standard output (a recording that "
                   "\"replay\" plays back)");
    app.add_option("--ports-dir", options.portsDir,
                   "folder of the COM links (default: $ORVANE_PORTS_DIR, else "
                   "$XDG_DATA_HOME/orvane/ports, else ~/.local/share/orvane/ports)");
    app.add_option("--control", options.controlPath,
                   "serve control commands on this Unix socket, one per line: peek, poke, fault, "
                   "clear-faults, counters, heard, freeze, token, lose-port, return-port, "
                   "break, master-disable, reboot, trace, help (send \"help\" for their syntax)");
    app.add_option("--files", options.filesDir,
                   "write each firmware's list file (also those a station can be rebooted into) "
                   "and the device lists (devicelist.ini, ListFiles/<product>/...) into this "
                   "folder for the program");
    orvane::sim::ReplayOptions replayOptions;
    // Kept so that after parsing the code can tell whether the replay subcommand was chosen.
    const CLI::App* replay = addReplayCommand(app, replayOptions);
    // On --help or a parse error, this macro returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);
    // The handlers are installed after parsing, so both the simulator and replay stop through
    // stopRequested.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Replay runs on its own, and none of the simulator's options are used.
    if (replay->parsed()) {
        return replayMain(replayOptions);
    }
    // Scenario, file and port errors raised while running end with a message and exit code 1.
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "orvane-sim: " << error.what() << "\n";
        return 1;
    }
}
