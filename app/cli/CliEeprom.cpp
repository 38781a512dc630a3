/*
 * Reads a device's parameter set into a file, or writes a file to a device, from the command line
 * by driving the program's parameter-set engines on a connected bus. The options are checked
 * first; then WithConnectedBus runs the search, and Run builds the engine's context from the INI
 * file's skip lists, a file dialog that answers with the given file, a progress log and a host
 * without windows. These helpers live only for the one engine call.
 */
#include "cli/CliEeprom.h"

#include "cli/CliCommands.h"
#include "cli/CliHost.h"
#include "cli/CliPorts.h"
#include "maintenance/ParameterSetCommands.h"
#include "platform/DataFolders.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "project/IniSettings.h"

#include <unistd.h>

#include <QFileInfo>

namespace orvane::cli {

namespace {

// Every file dialog answers with the file of the command line.
class TGivenFile : public TFileDialogs {
public:
    // Installs itself as the file dialogs and puts the previous ones back when destroyed; copying
    // is deleted so the restore happens once.
    explicit TGivenFile(QString file) : file_(std::move(file)), previous_(SetFileDialogs(this)) {}
    ~TGivenFile() override { SetFileDialogs(previous_); }
    TGivenFile(const TGivenFile&) = delete;
    TGivenFile& operator=(const TGivenFile&) = delete;
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return file_; }
    std::optional<QString> SaveFile(const TFileDialogRequest&) override { return file_; }

private:
    QString file_;
    TFileDialogs* previous_;
};

// The progress log on standard error, when that is a terminal.
class TTerminalProgress : public TOperationProgress {
public:
    // Whether standard error is a terminal is checked once, at construction; when it is redirected
    // no progress lines are written. Cancel is never reported as pressed.
    explicit TTerminalProgress(std::ostream& err) : err_(err), terminal_(::isatty(STDERR_FILENO) == 1) {}
    void Begin(const QString&) override {}
    void AddLog(const QString& line) override {
        if (terminal_)
            err_ << line.toStdString() << '\n';
    }
    void SetRange(int) override {}
    void SetPosition(int) override {}
    bool CancelPressed() const override { return false; }
    void ForgetCancel() override {}
    void Finish() override {}

private:
    std::ostream& err_;
    bool terminal_;
};

class TNoWindowHost : public TMaintenanceHost {
public:
    void PauseUpdate() override {}
    void ResumeUpdate() override {}
    void RebuildCacheRequests() override {}
    bool EditorMode() override { return false; }
};

// The checks run in this order and the first failure is reported; the file must already exist only
// for a write.
QString InputError(const TEepromCommandOptions& options) {
    if (options.Device < 0 || options.Device > 255)
        return QStringLiteral("--device must be a bus address 0-255");
    if (options.File.isEmpty())
        return QStringLiteral("no file given");
    if (options.Write && !QFileInfo(options.File).isFile())
        return QStringLiteral("cannot read ") + options.File;
    return {};
}

bool Run(TProgramSession& program, const TEepromCommandOptions& options, std::ostream& err) {
    TIniSettings settings;
    ReadIniSettings(TIniFile(ProgramIniFile(options.Bus.DataDir)), settings, 96);
    TGivenFile file(options.File);
    TTerminalProgress progress(err);
    TNoWindowHost host;
    program.Session().State().InputEnabled = true;
    const int device = options.Device;
    // The device chooser ignores its arguments and always answers with the --device address.
    TParameterSetContext context{program.Session(),
                                 program.Devices().DeviceList(),
                                 host,
                                 progress,
                                 [device](const QString&, bool) { return std::optional<int>(device); },
                                 settings.SkipParamaterWriteList,
                                 settings.SkipParamaterCheckList,
                                 QStringLiteral("orvane-cli"),
                                 nullptr};
    // The engine's result alone decides success; its messages go to the message boxes installed by
    // WithConnectedBus.
    return options.Write ? E2WriteMainMenuClick(context) : E2ReadMainMenuClick(context);
}

}  // namespace

int EepromCommand(const TEepromCommandOptions& options, std::ostream& out, std::ostream& err) {
    // Bad options are reported before the data folder is set or the bus is touched.
    const QString error = InputError(options);
    if (!error.isEmpty()) {
        err << "orvane-cli: " << error.toStdString() << '\n';
        return kExitBadInput;
    }
    SetDataDir(options.Bus.DataDir);
    return WithConnectedBus(options.Bus, err, [&](TProgramSession& program) {
        if (!Run(program, options, err))
            return kExitBusFailed;
        // Only a successful read or write prints the file's path.
        out << options.File.toStdString() << '\n';
        return kExitOk;
    });
}

}  // namespace orvane::cli
