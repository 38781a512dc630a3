// orvane-cli: list files, references and formulas as the program sees them.
//   orvane-cli --version
//   orvane-cli listfile FILE
//   orvane-cli resolve FILE REFERENCE [--type ram|eeprom|xram]
//   orvane-cli formula "TEXT" [--x N --y N --z N] [--precision P]
//   orvane-cli project info FILE
//   orvane-cli project convert OLD.ppf NEW.xml
//   orvane-cli ports [--data-dir DIR]
//   orvane-cli bus [--port COMn] [--data-dir DIR] [--seconds N]
//   orvane-cli logfile FILE [--csv]
//   orvane-cli eeprom read --port COMn --device N --out FILE [--data-dir DIR]
//   orvane-cli eeprom write --port COMn --device N --in FILE [--data-dir DIR]
//   orvane-cli readout errorlog|datalog --port COMn --device N --out FILE.csv [--data-dir DIR]
//   orvane-cli watch --port COMn (--project FILE | --device N --ref NAME[,NAME...]) [--every MS]
//                    [--count N] [--data-dir DIR]
#include "cli/CliBus.h"
#include "cli/CliCommands.h"
#include "cli/CliEeprom.h"
#include "cli/CliPorts.h"
#include "cli/CliReadout.h"
#include "cli/CliWatch.h"
#include "cli/LogFileCommand.h"
#include "cli/ProjectCommands.h"
#include "platform/DataFolders.h"
#include "platform/NumberFormat.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <iostream>

namespace {

using namespace orvane::cli;

// Numbers on the command line are read as the program reads them ("." or ",").
double ParseNumber(const std::string& text, const char* name) {
    // A failed parse throws ValidationError, which the CLI::Error handler in main reports with the
    // bad input exit code.
    const auto value = orvane::TryTextToFloat(QString::fromStdString(text));
    if (!value)
        throw CLI::ValidationError(name, "not a number: " + text);
    return *value;
}

// Storage for the watch subcommand, kept apart from the variables main shares among the other
// subcommands; `every` and `count` have the same defaults as TWatchCommandOptions.
struct TWatchArguments {
    std::string port, project, dataDir;
    int device = -1;
    std::vector<std::string> references;
    int every = 1000;
    int count = 0;
    int seconds = 120;
};

CLI::App* AddWatchCommand(CLI::App& app, TWatchArguments& a) {
    auto* watch = app.add_subcommand(
        "watch", "live values of a project or of named variables as CSV lines; writes nothing to a device");
    watch->add_option("--port", a.port, "the port of the bus (e.g. COM7)")->required();
    auto* project = watch->add_option("--project", a.project, "the project whose value watches are shown");
    auto* device = watch->add_option("--device", a.device, "bus address of the device");
    // The delimiter splits "a,b" into two entries, and a repeated --ref adds more.
    auto* ref = watch->add_option("--ref", a.references, "RAM variables of the device, comma separated")
                    ->delimiter(',');
    // The parser rejects --project together with --device or --ref, and either of the pair without
    // the other; giving none of them passes the parser and is refused by WatchCommand's own check.
    project->excludes(device)->excludes(ref);
    device->needs(ref);
    ref->needs(device);
    // 86,400,000 ms is one day.
    watch->add_option("--every", a.every, "milliseconds between lines (200 to 86400000)")
        ->check(CLI::Range(200, 86'400'000));
    watch->add_option("--count", a.count, "lines to print; 0 (the default) runs until interrupted")
        ->check(CLI::NonNegativeNumber);
    watch->add_option("--data-dir", a.dataDir, "data folder (INI file, device lists, list files)");
    watch->add_option("--seconds", a.seconds, "time limit of the device search (1 to 3600)")
        ->check(CLI::Range(1, 3600));
    return watch;
}

orvane::cli::TWatchCommandOptions WatchOptions(const TWatchArguments& a, const QString& dataDir) {
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    orvane::cli::TWatchCommandOptions options;
    // The bus library is taken from the program's own folder.
    options.Bus = {orvane::ExecutableDir(), dataDir, q(a.port), a.seconds};
    options.Project = q(a.project);
    options.Device = a.device;
    for (const std::string& reference : a.references)
        options.References << q(reference);
    options.EveryMs = a.every;
    options.Count = a.count;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    // Created first and kept for the whole of main, so every command runs with a Qt application
    // object.
    QCoreApplication application(argc, argv);
    CLI::App app{"orvane-cli: the Orvane core on the command line"};
    // Exactly one top level command must be given; without one, parse throws and the error handler
    // exits with bad input.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("orvane-cli ") + ORVANE_VERSION);

    // Several subcommands bind these same variables (file, target, dataDir, port, seconds,
    // device); only the chosen subcommand's options are filled, so they cannot clash. x, y and z
    // stay text until ParseNumber reads them.
    std::string file, reference, type = "ram", formula, x = "0", y = "0", z = "0", dataDir;
    auto* listfile = app.add_subcommand(
        "listfile", "checksum, memory geometry and symbol tables of a list file");
    listfile->add_option("FILE", file, "list file")->required();
    auto* resolve = app.add_subcommand("resolve", "address of a reference in a list file");
    resolve->add_option("FILE", file, "list file")->required();
    resolve->add_option("REFERENCE", reference, "variable name")->required();
    resolve->add_option("--type", type, "memory type: ram, eeprom or xram")
        ->check(CLI::IsMember({"ram", "eeprom", "xram"}));
    auto* evaluate = app.add_subcommand("formula", "value of a formula");
    evaluate->add_option("TEXT", formula, "formula text")->required();
    evaluate->add_option("--x", x, "value of x");
    evaluate->add_option("--y", y, "value of y");
    evaluate->add_option("--z", z, "value of z");
    // Stays empty when --precision is not given, so FormulaCommand can tell "not given" from 0.
    std::optional<int> precision;
    evaluate
        ->add_option("--precision", precision,
                     "decimals, shown as a watch shows its formula result (0 to 8)")
        ->check(CLI::Range(0, 8));
    std::string target;
    auto* projectCommand = app.add_subcommand("project", "project files");
    // "project" alone is refused; info or convert must follow.
    projectCommand->require_subcommand(1);
    auto* projectInfo = projectCommand->add_subcommand(
        "info", "level, number, key, devices and watches of a project");
    projectInfo->add_option("FILE", file, "project file (.xml or .ppf)")->required();
    auto* projectConvert =
        projectCommand->add_subcommand("convert", "a legacy .ppf project as an XML project");
    projectConvert->add_option("OLD", file, "legacy project (.ppf)")->required();
    projectConvert->add_option("NEW", target, "XML project to write")->required();
    auto* ports = app.add_subcommand("ports", "the ports the bus library reports");
    ports->add_option("--data-dir", dataDir, "data folder (where \"server.ini\" is read)");
    std::string port;
    int seconds = 120;
    auto* bus = app.add_subcommand(
        "bus", "search the devices on the bus and check their list files, as the program does");
    bus->add_option("--port", port, "search on this port only (e.g. COM7)");
    bus->add_option("--data-dir", dataDir, "data folder (INI file, device lists, list files)");
    bus->add_option("--seconds", seconds, "time limit of the search (1 to 3600)")
        ->check(CLI::Range(1, 3600));

    bool csv = false;
    auto* logfile = app.add_subcommand("logfile", "legend, rows, time span and problem lines of a data log");
    logfile->add_option("FILE", file, "data log (.csv)")->required();
    logfile->add_flag("--csv", csv, "the rows as plain CSV with ISO time stamps");

    std::string logKind;
    int device = -1;
    auto* readout = app.add_subcommand(
        "readout", "the error log or data log of a device into a CSV file, through libnvscan.so");
    readout->add_option("LOG", logKind, "errorlog or datalog")
        ->required()
        ->check(CLI::IsMember({"errorlog", "datalog"}));
    readout->add_option("--port", port, "the port of the bus (e.g. COM7)")->required();
    readout->add_option("--device", device, "bus address of the device")->required();
    readout->add_option("--out", target, "CSV file to write")->required();
    readout->add_option("--data-dir", dataDir, "data folder (INI file, device lists, list files)");
    readout->add_option("--seconds", seconds, "time limit of the device search (1 to 3600)")
        ->check(CLI::Range(1, 3600));

    auto* eeprom = app.add_subcommand("eeprom", "a device's parameter set read into or written from a file");
    eeprom->require_subcommand(1);
    auto* eepromRead = eeprom->add_subcommand("read", "the device's EEPROM into a file");
    auto* eepromWrite = eeprom->add_subcommand("write", "a file into the device's EEPROM");
    // Both eeprom commands bind the same shared variables; only the one given is parsed.
    for (CLI::App* command : {eepromRead, eepromWrite}) {
        command->add_option("--port", port, "the port of the bus (e.g. COM7)")->required();
        command->add_option("--device", device, "bus address of the device")->required();
        command->add_option("--data-dir", dataDir, "data folder (INI file, device lists, list files)");
        command->add_option("--seconds", seconds, "time limit of the device search (1 to 3600)")
            ->check(CLI::Range(1, 3600));
    }
    eepromRead->add_option("--out", target, "file to write")->required();
    eepromWrite->add_option("--in", target, "parameter file to write to the device")->required();

    TWatchArguments watchArguments;
    auto* watch = AddWatchCommand(app, watchArguments);

    // Parse errors, help and version requests are thrown as exceptions, so parsing sits inside the
    // try.
    try {
        app.parse(argc, argv);
        const auto q = [](const std::string& s) { return QString::fromStdString(s); };
        // Commands that need no bus are checked first; they never choose a data folder.
        if (*listfile)
            return ListFileCommand(q(file), std::cout, std::cerr);
        if (*resolve)
            return ResolveCommand(q(file), q(reference), q(type), std::cout, std::cerr);
        if (*logfile)
            return LogFileCommand(q(file), csv, std::cout, std::cerr);
        if (*projectInfo)
            return ProjectInfoCommand(q(file), std::cout, std::cerr);
        if (*projectConvert)
            return ProjectConvertCommand(q(file), q(target), std::cout, std::cerr);
        // A lambda, so the data folder is chosen only when a bus command actually runs.
        const auto chosenDataDir = [&] {
            return orvane::ChooseDataDir(orvane::SystemDataFolderChoice(q(dataDir)));
        };
        if (*ports)
            return PortsCommand(orvane::ExecutableDir(), chosenDataDir(), std::cout, std::cerr);
        if (*bus)
            return BusCommand({orvane::ExecutableDir(), chosenDataDir(), q(port), seconds},
                              std::cout, std::cerr);
        if (*eeprom)
            return EepromCommand({{orvane::ExecutableDir(), chosenDataDir(), q(port), seconds},
                                  device, bool(*eepromWrite), q(target)},
                                 std::cout, std::cerr);
        // Watch uses its own dataDir from watchArguments, not the shared one.
        if (*watch)
            return WatchCommand(
                WatchOptions(watchArguments,
                             orvane::ChooseDataDir(orvane::SystemDataFolderChoice(q(watchArguments.dataDir)))),
                std::cout, std::cerr);
        if (*readout)
            return ReadoutCommand({{orvane::ExecutableDir(), chosenDataDir(), q(port), seconds},
                                   device, logKind == "errorlog", q(target)},
                                  std::cout, std::cerr);
        // Every other command was checked above, and the project and eeprom commands each require
        // a subcommand, so only the formula command reaches this point.
        return FormulaCommand(q(formula), ParseNumber(x, "--x"), ParseNumber(y, "--y"),
                              ParseNumber(z, "--z"), precision, std::cout, std::cerr);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return kExitOk;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return kExitOk;
    } catch (const CLI::Error& error) {
        std::cerr << "orvane-cli: " << error.what() << '\n';
        return kExitBadInput;
    }
}
