// The program's command line. Each switch is compared whole and without regard to case:
//   "\d", "--debug"                   debug mode (no visible effect)
//   "\q7mv4"                          the hidden superuser switch (maker's domains only)
//   "\skip_interaction",
//   "--skip-interaction"              passed on by a restart; not interpreted at start
//   "\resume_logging"                 added by a restart that had logging on: logging
//                                     continues into the project's log file
//   "--data-dir DIR", "--data-dir=DIR" the data folder
//   "--restart-after SECONDS",
//   "--restart-after=SECONDS"         a restart of its own; never passed on by the restart
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

inline const QString kSkipInteractionSwitch = QStringLiteral("\\skip_interaction");
inline const QString kResumeLoggingSwitch = QStringLiteral("\\resume_logging");

struct TStartSwitches {
    bool Debug = false;
    bool SuperUser = false;
    bool SkipInteraction = false;
    QString DataDir;
};

// `arguments` without the program's own name.
TStartSwitches ParseStartSwitches(const QStringList& arguments);
// The restart's "\resume_logging" is among them.
bool HasResumeLoggingSwitch(const QStringList& arguments);

// The arguments of the restarted program: the current ones without the superuser,
// skip-interaction and resume-logging switches and without "--restart-after" (so the
// restarted program does not restart again), then "\q7mv4" when the editor mode is on,
// "\resume_logging" when logging is on, then "\skip_interaction". Each stays one
// argument, blanks and shell characters included; the values of "--data-dir",
// "--screenshot" and "--quit-after" pass on whatever they read.
QStringList RestartArguments(const QStringList& arguments, bool editorMode, bool loggingOn = false);

// The arguments for the debug trace, each in double quotes (a quote in one doubled), so
// blanks and empty arguments stay visible: "--data-dir" "/my data" "\d".
QString QuotedArguments(const QStringList& arguments);

}  // namespace orvane
