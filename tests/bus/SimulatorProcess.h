// orvane-sim in a process of its own for tests that run the real library against it, and a
// private ports folder for its COM links.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <vector>

namespace orvane::testing {

// Started with fork and exec (a Qt process launcher would confuse ThreadSanitizer's view of
// this process), ended when the object goes. Its standard output is discarded.
class TSimulatorProcess {
public:
    TSimulatorProcess(const char* simulator, const QStringList& arguments) {
        std::vector<QByteArray> texts{QByteArray(simulator)};
        for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~TSimulatorProcess() { Stop(); }
    TSimulatorProcess(const TSimulatorProcess&) = delete;
    TSimulatorProcess& operator=(const TSimulatorProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// The ports folder the library and the simulator use while the object lives.
class TPortsFolder {
public:
    TPortsFolder() { qputenv("ORVANE_PORTS_DIR", dir_.path().toLocal8Bit()); }
    ~TPortsFolder() { qunsetenv("ORVANE_PORTS_DIR"); }
    TPortsFolder(const TPortsFolder&) = delete;
    TPortsFolder& operator=(const TPortsFolder&) = delete;
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace orvane::testing
