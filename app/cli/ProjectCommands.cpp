/*
 * Loads project files for the command line, then prints what they hold or converts them.
 * ReadProjectForCli and ProjectConvertCommand both install a TCliMessageBoxes for the duration of
 * the load, so project messages become lines on `err` and questions get fixed answers. Both also
 * give the host full rights through ActAsService before TXMLProject loads. ProjectInfoCommand
 * loads through ReadProjectForCli and prints the level and key of an XML project, or the legacy
 * format, followed by the devices and the watch counts.
 */
#include "cli/ProjectCommands.h"

#include "cli/CliCommands.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectFileNames.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"

#include <QFileInfo>

namespace orvane::cli {

namespace {

// Messages go to standard error. Questions keep what is stored (a bus address stays as
// it is) and pass over elements that cannot be read.
class TCliMessageBoxes : public TMessageBoxes {
public:
    // The constructor installs this object and keeps the one it replaces, and the destructor puts
    // that one back; copying is deleted so the restore happens exactly once.
    explicit TCliMessageBoxes(std::ostream& err) : err_(err), previous_(SetMessageBoxes(this)) {}
    ~TCliMessageBoxes() override { SetMessageBoxes(previous_); }
    TCliMessageBoxes(const TCliMessageBoxes&) = delete;
    TCliMessageBoxes& operator=(const TCliMessageBoxes&) = delete;

    void ShowMessage(const QString& text, int, int) override { Print(text); }
    int ShowMessageModal(const QString& text, int dlgType, int buttons) override {
        Print(text);
        // Without a YesToAll button the answer is Ok; with one, a warning gets No and any other
        // type gets YesToAll.
        if (!(buttons & mbYesToAll))
            return mrOk;
        return dlgType == mtWarning ? mrNo : mrYesToAll;
    }
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString&) override {
        return ShowMessageModal(text, dlgType, buttons);
    }

private:
    void Print(const QString& text) { err_ << "orvane-cli: " << text.toStdString() << '\n'; }

    std::ostream& err_;
    TMessageBoxes* previous_;
};

// Sees every project, whatever its level or key.
void ActAsService(TStandaloneProjectHost& host) {
    host.User = 4;
    host.Editor = true;
}

// Always returns kExitBadInput, so a command can return its result directly.
int Fail(std::ostream& err, const QString& text) {
    err << "orvane-cli: " << text.toStdString() << '\n';
    return kExitBadInput;
}

void PrintLevel(const QString& path, std::ostream& out) {
    const TProjectLevelInfo info = ReadProjectLevelInfo(path).Info;
    // The key is checked against the level and id read from the same file.
    const bool valid = CheckProjectEncryptKey(path, info.EncryptKey, info.ProjectLevel, info.ProjectID);
    out << "project level: " << info.ProjectLevel << '\n'
        << "project id: " << info.ProjectID << '\n'
        << "key: " << (valid ? "valid" : "invalid") << '\n';
}

void PrintContents(const TStandaloneProjectHost& host, std::ostream& out) {
    int devices = 0;
    // Counts the active devices over all 256 addresses first, then lists them in address order.
    for (int n = 0; n < 256; ++n)
        devices += host.Devices[n].ProjectActive ? 1 : 0;
    out << "devices: " << devices << '\n';
    for (int n = 0; n < 256; ++n) {
        const TDeviceRecord& device = host.Devices[n];
        if (device.ProjectActive)
            out << "  " << n << ": " << device.DeviceName.toStdString() << " ("
                << device.ListFile.toStdString() << ")\n";
    }
    out << "watches: " << host.Active.size() + host.Passive.size() << " (" << host.Active.size()
        << " active, " << host.Passive.size() << " passive)\n";
}

}  // namespace

bool ReadProjectForCli(const QString& path, TStandaloneProjectHost& host, std::ostream& err) {
    QString problem;
    // Checks in order: the file exists, then the format; a legacy name skips the level-info probe.
    if (!QFileInfo(path).isFile()) {
        problem = QStringLiteral("no such file: ");
    } else if (!IsLegacyProjectName(path) && !ReadProjectLevelInfo(path).IsProject) {
        problem = QStringLiteral("not a project file: ");
    } else {
        // The message boxes exist only inside this block, so Fail below writes to `err` itself.
        TCliMessageBoxes boxes(err);
        ActAsService(host);
        if (TXMLProject(host).LoadProjectFiles(path))
            return true;
        problem = QStringLiteral("cannot read the project: ");
    }
    Fail(err, problem + path);
    return false;
}

int ProjectInfoCommand(const QString& path, std::ostream& out, std::ostream& err) {
    // Legacy or XML is decided by the file name before loading.
    const bool legacy = IsLegacyProjectName(path);
    TStandaloneProjectHost host;
    if (!ReadProjectForCli(path, host, err))
        return kExitBadInput;
    out << "file: " << QFileInfo(path).fileName().toStdString() << '\n';
    if (legacy)
        out << "format: legacy\n";
    else
        PrintLevel(path, out);
    PrintContents(host, out);
    return kExitOk;
}

int ProjectConvertCommand(const QString& from, const QString& to, std::ostream& out,
                          std::ostream& err) {
    // All three checks on the names run before anything is loaded or written.
    if (!IsLegacyProjectName(from))
        return Fail(err, QStringLiteral("not a legacy project (.ppf): ") + from);
    if (!QFileInfo(from).isFile())
        return Fail(err, QStringLiteral("no such file: ") + from);
    if (IsLegacyProjectName(to))
        return Fail(err, QStringLiteral("the new project must be XML: ") + to);
    // Installed before the load and kept through the save, so messages from both go to `err`.
    TCliMessageBoxes boxes(err);
    TStandaloneProjectHost host;
    ActAsService(host);
    TXMLProject project(host);
    if (!project.LoadProjectFiles(from))
        return Fail(err, QStringLiteral("cannot read the project: ") + from);
    if (!project.SaveProjectFiles(to))
        return Fail(err, QStringLiteral("cannot write the project: ") + to);
    out << "converted " << host.Active.size() + host.Passive.size() << " watches to "
        << QFileInfo(to).fileName().toStdString() << '\n';
    return kExitOk;
}

}  // namespace orvane::cli
