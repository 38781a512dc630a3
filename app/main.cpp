// orvane: the service tool's window program. Finds its data folder, binds the bus library
// from its own folder, and starts with the device search.
#include "platform/DataFolders.h"
#include "platform/DebugTrace.h"
#include "ui/MainForm.h"
#include "ui/ProgramOptions.h"
#include "ui/ReadyScreenshot.h"
#include "ui/MessageForm.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

using namespace orvane;

namespace {

void TraceToStandardError() {
    SetDebugTraceReceiver([](const QString& line) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        std::fprintf(stderr, "%s %s\n", qPrintable(stamp), qPrintable(line));
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QString error;
    const std::optional<TProgramOptions> options =
        ParseProgramOptions(QApplication::arguments(), error);
    if (!options) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (options->Debug)
        TraceToStandardError();
    SetDataDir(ChooseDataDir(SystemDataFolderChoice(options->DataDir)));
    QDir().mkpath(DataDir());

    int status = 0;
    {
        TMainForm form(TMainFormOptions{{ExecutableDir(), DataDir()}, nullptr, {}});
        InstallMessageForm(&form);  // leaves the seam as the window goes
        new TReadyScreenshot(form, options->Screenshot, options->QuitAfterSeconds);
        form.show();
        form.Start();
        status = QApplication::exec();
        form.Exit();
    }
    SetDebugTraceReceiver({});
    return status;
}
