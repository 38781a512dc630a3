// orvane-sim's buses for the end-to-end tests: a simulator in a private ports folder whose
// device lists and list files form the program's data folder, its control socket, and
// waiting on the GUI thread with a deadline.
#pragma once

#include "bus/EventWaiter.h"
#include "bus/SimulatorProcess.h"
#include "ui/UiApplication.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <functional>
#include <memory>

namespace orvane::testing {

inline constexpr TMonotonicMs kSimulatorStartMs = 20'000;
inline constexpr TMonotonicMs kSearchMs = 90'000;
inline constexpr TMonotonicMs kConfirmMs = 30'000;
inline constexpr int kBoiler = 1;
inline constexpr int kRoomUnit = 100;

// The environment of a program run as its own process, offscreen.
inline QProcessEnvironment OffscreenEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

inline bool WaitUntil(const std::function<bool()>& done, TMonotonicMs limitMs) {
    UiApplication();
    return TEventLoopWaiter(SystemClock()).WaitUntil(done, limitMs);
}

inline QString LibraryDir() {
    return QFileInfo(QStringLiteral(BUSLINK_LIBRARY)).absolutePath();
}

// A simulated bus in a private ports folder; its device lists and list files go to Files.
struct TSimulatedBus {
    // `scenario` is "demo" or a scenario file; `port` the COM name to wait for.
    bool Start(const QString& scenario, const QStringList& options = {},
               const QString& port = QStringLiteral("COM7")) {
        QStringList arguments{scenario, "--ports-dir", ports.Path(), "--files",
                              Files(),  "--control",   ControlPath()};
        simulator = std::make_unique<TSimulatorProcess>(ORVANE_SIM, arguments + options);
        return simulator->Started() &&
               WaitUntil(
                   [&] {
                       return QFileInfo::exists(ports.Path() + "/" + port) &&
                              QFileInfo::exists(Files() + "/devicelist.ini") &&
                              QFileInfo::exists(ControlPath());
                   },
                   kSimulatorStartMs);
    }
    QString Files() const { return files.path(); }
    QString ControlPath() const { return control.filePath(QStringLiteral("sim.sock")); }

    // One command on the control socket and its reply line (empty when the socket fails).
    QString Control(const QString& command) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = ControlPath().toLocal8Bit();
        if (fd < 0 || path.size() >= static_cast<int>(sizeof(address.sun_path)))
            return {};
        std::copy(path.begin(), path.end(), address.sun_path);
        QByteArray reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            const QByteArray line = command.toLatin1() + '\n';
            if (::write(fd, line.data(), static_cast<std::size_t>(line.size())) == line.size()) {
                char byte = 0;
                while (::read(fd, &byte, 1) == 1 && byte != '\n') reply.append(byte);
            }
        }
        ::close(fd);
        return QString::fromLatin1(reply);
    }

    TPortsFolder ports;
    QTemporaryDir files;
    QTemporaryDir control;
    std::unique_ptr<TSimulatorProcess> simulator;
};

// A scenario: the demo's port and baud, no station on the line.
inline QString WriteEmptyBus(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("empty-bus.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(R"({"baud": 1200, "ports": [{"name": "COM7", "echo": true}], "stations": []})");
    return path;
}

// The demo's device lists and list files, written by a simulator that is gone again.
inline void WriteDemoFiles(const QString& files) {
    QTemporaryDir elsewhere;  // its COM link stays out of the program's ports folder
    TSimulatorProcess simulator(ORVANE_SIM,
                                {"demo", "--ports-dir", elsewhere.path(), "--files", files});
    WaitUntil([&] { return QFileInfo::exists(files + "/devicelist.ini"); }, kSimulatorStartMs);
}

#ifdef ORVANE_SOURCE_DIR
// The demo project with its pictures copied into the folder `projects`; returns the
// project file.
inline QString CopyDemoProject(const QString& projects) {
    const QDir source(QStringLiteral(ORVANE_SOURCE_DIR "/resources/demo"));
    QDir().mkpath(projects);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), projects + QLatin1Char('/') + name);
    return projects + QStringLiteral("/Demo.xml");
}
#endif

}  // namespace orvane::testing
