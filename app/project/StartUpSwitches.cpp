/*
 * Reads the start switches from the command line and builds the argument list for a restart.
 * ParseStartSwitches fills TStartSwitches, and HasResumeLoggingSwitch checks for the
 * resume-logging switch. RestartArguments drops the switches a restart controls itself, keeps
 * other options and their values, then appends the restart's own switches. Every comparison
 * ignores case.
 */
#include "project/StartUpSwitches.h"

#include "project/UsersService.h"

#include <algorithm>

namespace orvane {

namespace {

bool Is(const QString& argument, const QString& name) {
    return argument.compare(name, Qt::CaseInsensitive) == 0;
}

// The user's own option: questions answered Yes for the whole run. The restart's
// "\skip_interaction" only marks a restarted program and changes nothing.
bool IsSkipInteraction(const QString& argument) {
    return Is(argument, QStringLiteral("--skip-interaction"));
}

const QString kDataDirOption = QStringLiteral("--data-dir");
const QString kRestartAfterOption = QStringLiteral("--restart-after");

// The switches the restart drops ("--restart-after" with its value aside).
bool DroppedByRestart(const QString& argument) {
    // A bare "--restart-after" is handled in RestartArguments, which also skips its value. Here
    // only the "--restart-after=N" form is dropped.
    return Is(argument, kSuperUserSwitch) || Is(argument, kSkipInteractionSwitch) ||
           Is(argument, kResumeLoggingSwitch) ||
           argument.startsWith(kRestartAfterOption + u'=', Qt::CaseInsensitive);
}

// The options whose value is the next argument; the value is passed on whatever it reads.
bool TakesValue(const QString& argument) {
    // The argument after one of these is copied without being inspected, so a value such as "\d"
    // is never taken for a switch.
    return Is(argument, kDataDirOption) || Is(argument, QStringLiteral("--screenshot")) ||
           Is(argument, QStringLiteral("--quit-after"));
}

}  // namespace

TStartSwitches ParseStartSwitches(const QStringList& arguments) {
    TStartSwitches switches;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Later arguments overwrite DataDir, so the last "--data-dir" wins.
        if (Is(argument, QStringLiteral("\\d")) || Is(argument, QStringLiteral("--debug")))
            switches.Debug = true;
        else if (Is(argument, kSuperUserSwitch))
            switches.SuperUser = true;
        else if (IsSkipInteraction(argument))
            switches.SkipInteraction = true;
        else if (Is(argument, kDataDirOption) && i + 1 < arguments.size())
            switches.DataDir = arguments[++i];
        else if (argument.startsWith(kDataDirOption + u'=', Qt::CaseInsensitive))
            switches.DataDir = argument.mid(kDataDirOption.size() + 1);
    }
    return switches;
}

bool HasResumeLoggingSwitch(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const QString& argument) { return Is(argument, kResumeLoggingSwitch); });
}

QStringList RestartArguments(const QStringList& arguments, bool editorMode, bool loggingOn) {
    QStringList restart;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The "--restart-after" value is skipped here. For example,
        // {"--data-dir","/d","--restart-after","5","\d"} keeps "--data-dir", "/d" and "\d", then
        // appends the restart's switches.
        if (Is(argument, kRestartAfterOption))
            ++i;
        else if (!DroppedByRestart(argument))
            restart.append(argument);
        if (TakesValue(argument) && i + 1 < arguments.size())
            restart.append(arguments[++i]);
    }
    if (editorMode)
        restart.append(kSuperUserSwitch);
    if (loggingOn)
        restart.append(kResumeLoggingSwitch);
    // The skip-interaction switch is always appended last, after the optional superuser and
    // resume-logging switches.
    restart.append(kSkipInteractionSwitch);
    return restart;
}

QString QuotedArguments(const QStringList& arguments) {
    QStringList quoted;
    // The argument is taken by value, so replace changes only the copy. For example, a"b becomes
    // "a""b".
    for (QString argument : arguments)
        quoted.append(u'"' + argument.replace(u'"', QStringLiteral("\"\"")) + u'"');
    return quoted.join(u' ');
}

}  // namespace orvane
