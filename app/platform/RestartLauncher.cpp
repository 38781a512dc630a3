#include "platform/RestartLauncher.h"

#include <QProcess>

namespace orvane {

namespace {

class TProcessLauncher : public TRestartLauncher {
public:
    bool Launch(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

TRestartLauncher*& InstalledLauncher() {
    static TRestartLauncher* launcher = nullptr;
    return launcher;
}

}  // namespace

TRestartLauncher& RestartLauncher() {
    static TProcessLauncher real;
    return InstalledLauncher() ? *InstalledLauncher() : real;
}

TRestartLauncher* SetRestartLauncher(TRestartLauncher* launcher) {
    TRestartLauncher* previous = InstalledLauncher();
    InstalledLauncher() = launcher;
    return previous;
}

}  // namespace orvane
