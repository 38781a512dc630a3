#include "platform/RestartLauncher.h"

#include "platform/InstalledSeam.h"

#include <QProcess>

namespace orvane {

namespace {

class TProcessLauncher : public TRestartLauncher {
public:
    bool Launch(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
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
