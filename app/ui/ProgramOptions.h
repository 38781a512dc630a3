// The program's command line: --data-dir DIR (the data folder instead of the program
// folder or the per-user one), --screenshot FILE (a PNG of the main window once the
// device search has finished and communication runs, or at the time limit; then the
// program ends), --version, --quit-after SECONDS, --restart-after SECONDS (Restart Orvane
// once: the restarted program is not given it), --debug (the debug trace on standard error),
// --skip-interaction, the classic switches ("\d", "\q7mv4", "\skip_interaction") and a
// project file to open (a desktop entry's %f).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

struct TProgramOptions {
    QString DataDir;
    QString Screenshot;
    int QuitAfterSeconds = 0;  // 0: no limit
    int RestartAfterSeconds = 0;  // 0: no restart
    bool Debug = false;
    bool ShowVersion = false;  // --version: print the version and end
    QString HelpText;          // --help: print this and end
    QString ProjectFile;        // empty: the last project, as the project list selects it
    QStringList StartSwitches;  // the classic switches, as given
};

// The options, or nothing and `error` set when the command line is not understood.
std::optional<TProgramOptions> ParseProgramOptions(const QStringList& arguments, QString& error);

// True when the command line asks only for a text (help, version), which needs no window
// system: the program answers it before it connects to a display.
bool AsksOnlyForText(const QStringList& arguments);

}  // namespace orvane
