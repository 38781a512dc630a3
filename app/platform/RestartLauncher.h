// Starting the program again for a restart: the program file is started directly with
// its argument list, never through a shell or a command file, so no argument is split
// at blanks or read as a shell command.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

class TRestartLauncher {
public:
    virtual ~TRestartLauncher() = default;
    // Starts `program` detached with `arguments`; false when it could not be started.
    virtual bool Launch(const QString& program, const QStringList& arguments) = 0;
};

// The real launcher (QProcess::startDetached).
TRestartLauncher& RestartLauncher();
// Installs another launcher (nullptr: the real one) and returns the previous one.
TRestartLauncher* SetRestartLauncher(TRestartLauncher* launcher);

}  // namespace orvane
