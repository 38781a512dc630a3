#include "project/StartUpSwitches.h"

#include "project/UsersService.h"

#include <algorithm>

namespace orvane {

namespace {

bool Is(const QString& argument, const QString& name) {
    return argument.compare(name, Qt::CaseInsensitive) == 0;
}

bool IsSkipInteraction(const QString& argument) {
    return Is(argument, kSkipInteractionSwitch) || Is(argument, QStringLiteral("--skip-interaction"));
}

const QString kDataDirOption = QStringLiteral("--data-dir");

}  // namespace

TStartSwitches ParseStartSwitches(const QStringList& arguments) {
    TStartSwitches switches;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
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
    for (const QString& argument : arguments)
        if (!Is(argument, kSuperUserSwitch) && !IsSkipInteraction(argument) && !Is(argument, kResumeLoggingSwitch))
            restart.append(argument);
    if (editorMode)
        restart.append(kSuperUserSwitch);
    if (loggingOn)
        restart.append(kResumeLoggingSwitch);
    restart.append(kSkipInteractionSwitch);
    return restart;
}

}  // namespace orvane
