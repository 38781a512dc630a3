/*
 * Provides the launcher used for restarts: a real one that starts the program detached through
 * QProcess and traces the new process id, chosen against an installed replacement through a
 * TInstalledSeam.
 */
#include "platform/RestartLauncher.h"

#include "platform/DebugTrace.h"
#include "platform/InstalledSeam.h"

#include <QProcess>

namespace orvane {

namespace {

class TProcessLauncher : public TRestartLauncher {
public:
    bool Launch(const QString& program, const QStringList& arguments) override {
        // startDetached fills this with the new process id, which is used only for the trace line.
        qint64 process = 0;
        if (!QProcess::startDetached(program, arguments, QString(), &process))
            return false;
        DebugTrace(QStringLiteral("RestartOrvane: started %1 as process %2").arg(program).arg(process));
        return true;
    }
};

TInstalledSeam<TRestartLauncher> seam;

}  // namespace

TRestartLauncher& RestartLauncher() {
    static TProcessLauncher real;
    return seam.Or(real);
}

TRestartLauncher* SetRestartLauncher(TRestartLauncher* launcher) {
    return seam.Install(launcher);
}

}  // namespace orvane
