// orvane: the service tool's window program. Finds its data folder, binds the bus library
// from its own folder, and comes up as the start-up orders it: settings, user, project
// list and the last project (or the one named on the command line), then the device
// search. A requested restart starts it again after the window closed.
#include "platform/DataFolders.h"
#include "platform/DebugTrace.h"
#include "platform/PlacementStore.h"
#include "platform/ProgramFolders.h"
#include "bus/SearchDeviceForm.h"
#include "project/FirstStart.h"
#include "project/SplashForm.h"
#include "project/WelcomeForm.h"
#include "platform/SystemInfo.h"
#include "polling/SoakTrace.h"
#include "project/StartUpSwitches.h"
#include "ui/MainForm.h"
#include "ui/MessageForm.h"
#include "ui/ProgramOptions.h"
#include "ui/QtFileDialogs.h"
#include "ui/ReadyScreenshot.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <chrono>
#include <cstdio>

using namespace orvane;

namespace {

void TraceToStandardError() {
    SetDebugTraceReceiver([](const QString& line) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        std::fprintf(stderr, "%s %s\n", qPrintable(stamp), qPrintable(line));
    });
}

// The first line of the trace: which program runs as which process, and with which
// arguments (a restarted program shows what its restart gave it).
void TraceStart() {
    DebugTrace(QStringLiteral("Orvane %1 started: %2 as process %3 with %4")
                   .arg(QApplication::applicationVersion(), QApplication::applicationFilePath())
                   .arg(QApplication::applicationPid())
                   .arg(QuotedArguments(QApplication::arguments().mid(1))));
}

// --restart-after: Restart Orvane, as its menu command does, once the time is up. Counted
// from the start of the program's own loop: a restart within a box's loop at start would
// end that loop only, and the program's loop would then run on without its window.
void ScheduleRestart(TMainForm& form, int seconds) {
    if (seconds > 0)
        QTimer::singleShot(std::chrono::seconds(seconds), &form,
                           [&form] { form.Life().RestartOrvane(QStringLiteral("--restart-after")); });
}

TStartUpEnvironment StartUpEnvironment(TPlacementStore& placement) {
    TStartUpEnvironment environment;
    environment.Folders = ProgramFoldersFor(DataDir());
    environment.ProgramFile = QApplication::applicationFilePath();
    environment.Arguments = QApplication::arguments().mid(1);
    environment.Placement = &placement;
    return environment;
}

// The first start's welcome, for interactive starts without a project named: the project
// to open, and the simulator it started in `demoBus`.
QString FirstStartProject(TMainForm& form, std::unique_ptr<TSimulatedDemoBus>& demoBus) {
    TFirstStart start;
    start.ProgramDir = ExecutableDir();
    start.Folders = ProgramFoldersFor(DataDir());
    start.PortExists = [&form] {
        TSearchDevice& search = form.SearchForm().Search();
        search.GetAvailablePorts();
        return !search.Ports().ShowsNoPortsFound();
    };
    start.AskChoice = [&form] {
        WelcomeForm welcome(&form);
        welcome.exec();
        return welcome.Choice();
    };
    return GreetOnFirstStart(start, demoBus);
}

void NameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("orvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
}

// The exit status when the command line is answered with a text alone (a refusal, the
// help, the version); nothing when the program is to run.
std::optional<int> AnswerWithText(const std::optional<TProgramOptions>& options,
                                  const QString& error) {
    if (!options) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (!options->HelpText.isEmpty()) {
        std::printf("%s", qPrintable(options->HelpText));
        return 0;
    }
    if (options->ShowVersion) {
        std::printf("orvane %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

// Help and version on a terminal without a display: answered before any window system.
std::optional<int> AnswerWithoutWindows(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!AsksOnlyForText(arguments))
        return std::nullopt;
    QCoreApplication core(argc, argv);
    NameTheApplication();
    QString error;
    return AnswerWithText(ParseProgramOptions(QCoreApplication::arguments(), error), error);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerWithoutWindows(argc, argv))
        return *status;
    QApplication application(argc, argv);
    NameTheApplication();
    QString error;
    const std::optional<TProgramOptions> options =
        ParseProgramOptions(QApplication::arguments(), error);
    if (const std::optional<int> status = AnswerWithText(options, error))
        return *status;
    if (options->Debug)
        TraceToStandardError();
    TraceStart();
    TSoakTrace::InstallFromEnvironment();
    SetDataDir(ChooseDataDir(SystemDataFolderChoice(options->DataDir)));
    QDir().mkpath(DataDir());
    QString projectFile =
        options->ProjectFile.isEmpty() ? QString() : QFileInfo(options->ProjectFile).absoluteFilePath();

    int status = 0;
    std::unique_ptr<TSimulatedDemoBus> demoBus;  // outlives the window: stops after it
    {
        TPlacementStore placement;
        TMainForm form(TMainFormOptions{{ExecutableDir(), DataDir()}, nullptr, {}},
                       StartUpEnvironment(placement));
        InstallMessageForm(&form);  // leaves the seam as the window goes
        new TQtFileDialogs(&form);  // so do the file dialogs
        auto* unattended = new TReadyScreenshot(form, options->Screenshot, options->QuitAfterSeconds);
        form.show();
        const bool interactive = options->Screenshot.isEmpty() && options->QuitAfterSeconds == 0;
        if (projectFile.isEmpty() && interactive)
            projectFile = FirstStartProject(form, demoBus);
        form.Start(projectFile);
        const TSplashInfo splash{QApplication::applicationVersion(), QApplication::applicationFilePath(),
                                 form.Life().Settings.SplashTime, form.Life().User.EditorMode,
                                 SystemInfo().UserName()};
        if (options->Screenshot.isEmpty())
            SplashForm::ShowAtStart(splash, &form);
        if (!unattended->Finished()) {
            ScheduleRestart(form, options->RestartAfterSeconds);
            status = QApplication::exec();
        }
        if (unattended->Finished())
            status = unattended->Status();
        form.Exit();
        form.ProgramEnd();
    }
    SetDebugTraceReceiver({});
    return status;
}
