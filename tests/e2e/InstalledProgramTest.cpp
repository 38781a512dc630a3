// The program as installed: its own process from a read-only folder with its library and
// language files, on the simulator's demo bus through the real libbuslink.so, offscreen.
// It keeps everything in the per-user data folder, and Restart Orvane starts it again once
// with the same arguments.
#include "bus/SessionFixture.h"  // QString in test messages
#include "e2e/SimulatedBus.h"

#include "project/ProjectKey.h"
#include "project/StartUpSwitches.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

namespace orvane::testing {
namespace {

// A read-only program folder as an installed program has: a copy of the program with its
// library and language files. As root a plain read-only folder is still writable, so the
// program then runs in a user namespace of its own, where it is not.
class TReadOnlyProgram {
public:
    explicit TReadOnlyProgram(const QString& root) : folder_(root + QStringLiteral("/program")) {
        QDir().mkpath(folder_);
        for (const QString& file : {QStringLiteral(ORVANE_PROGRAM), QStringLiteral(BUSLINK_LIBRARY)})
            QFile::copy(file, folder_ + "/" + QFileInfo(file).fileName());
        const QDir languages(QFileInfo(QStringLiteral(ORVANE_PROGRAM)).absolutePath() + "/Language");
        QDir(folder_).mkdir(QStringLiteral("Language"));
        for (const QString& file : languages.entryList(QDir::Files))
            QFile::copy(languages.filePath(file), folder_ + "/Language/" + file);
        installed_ = Files();
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    ~TReadOnlyProgram() { QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    QStringList Files() const { return QDir(folder_).entryList(QDir::Files); }
    QString Program() const { return folder_ + "/" + QFileInfo(QStringLiteral(ORVANE_PROGRAM)).fileName(); }
    const QStringList& Installed() const { return installed_; }

    struct TRun {
        int exitCode = -1;
        QString output, errors;
        bool noUserNamespace = false;
    };
    // Starts the program with XDG_DATA_HOME at `xdg`.
    void Start(QProcess& orvane, const QString& xdg, QStringList arguments) const {
        QProcessEnvironment environment = OffscreenEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
        QString command = Program();
        if (::geteuid() == 0) {
            arguments.prepend(command);
            arguments.prepend(QStringLiteral("-U"));
            command = QStringLiteral("unshare");
        }
        orvane.setProcessEnvironment(environment);
        orvane.start(command, arguments);
    }
    static bool NoUserNamespace(const QString& errors) {
        return ::geteuid() == 0 && errors.startsWith(QStringLiteral("unshare:"));
    }
    // Runs the program until its screenshot is saved, with XDG_DATA_HOME at `xdg`.
    TRun Run(const QString& xdg, const QStringList& arguments) const {
        QProcess orvane;
        Start(orvane, xdg, arguments);
        TRun run;
        if (!orvane.waitForFinished(150'000))
            return run;
        run.exitCode = orvane.exitCode();
        run.output = QString::fromLocal8Bit(orvane.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(orvane.readAllStandardError());
        run.noUserNamespace = NoUserNamespace(run.errors);
        return run;
    }

private:
    QString folder_;
    QStringList installed_;
};

// An installed program and the simulator's buses, under a folder of their own.
struct TInstalledProgram {
    QTemporaryDir root;
    TReadOnlyProgram program{root.path()};
    TSimulatedBus bus;
};

// An installed program's folder takes no files: the program keeps its INI (owner only)
// in the per-user data folder, finds the bus, lists the project beside the boiler's list
// files (not the level-2 project there, which the user "Default", level 0, may not see) and loads it
// through the project list's load timer; its own folder stays as it was.
TEST(ProgramOnDemoBus, AReadOnlyProgramFolderKeepsEverythingInThePerUserFolder) {
    TInstalledProgram installed;
    auto& [root, program, bus] = installed;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    const QString projects = bus.Files() + QStringLiteral("/ListFiles/Demo_boiler/Projects");
    CopyDemoProject(projects);
    const QString expert = projects + QStringLiteral("/A expert.xml");  // would come first
    QFile expertFile(expert);
    ASSERT_TRUE(expertFile.open(QIODevice::WriteOnly));
    expertFile.write(QStringLiteral("<?xml version=\"1.0\"?>\n<Project><ProjectSettings><ProjectLevel>2</ProjectLevel>"
                                    "<ProjectID>7</ProjectID><ProjectEncryptKey>%1</ProjectEncryptKey>"
                                    "</ProjectSettings><WatchSection/></Project>\n")
                         .arg(MakeProjectEncryptKey(expert, 2, 7))
                         .toUtf8());
    expertFile.close();
    // The per-user folder is where the simulator wrote the device lists and list files.
    const QString xdg = root.filePath(QStringLiteral("xdg"));
    ASSERT_TRUE(QDir().mkpath(xdg));
    ASSERT_TRUE(QFile::link(bus.Files(), xdg + "/orvane"));

    const auto run = program.Run(xdg, {"--screenshot", root.filePath("orvane.png"), "--quit-after", "120"});
    if (run.noUserNamespace)
        GTEST_SKIP() << "no user namespace here: " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QRegularExpression("\\(project Demo, [1-9][0-9]* watches\\)")))
        << run.output.toStdString();
    EXPECT_FALSE(QImage(root.filePath("orvane.png")).isNull());
    EXPECT_EQ(program.Files(), program.Installed());
    const QFileInfo ini(bus.Files() + "/" + QFileInfo(QStringLiteral(ORVANE_PROGRAM)).fileName() + ".ini");
    ASSERT_TRUE(ini.exists());
    EXPECT_EQ(ini.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

// While it lives, this process takes over the orphans among its descendants: a program
// that a child started detached becomes its child, and its end can be waited for. Any
// that still runs at the end (a restart that went on restarting) is ended then.
class TOrphanReaper {
public:
    TOrphanReaper() : own_(Children()) { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~TOrphanReaper() {
        for (int pass = 0; pass < 10; ++pass) {
            const std::set<pid_t> orphans = Orphans();
            if (orphans.empty())
                break;
            for (const pid_t orphan : orphans) {
                ::kill(orphan, SIGKILL);
                ::waitpid(orphan, nullptr, 0);
            }
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    TOrphanReaper(const TOrphanReaper&) = delete;
    TOrphanReaper& operator=(const TOrphanReaper&) = delete;

    // The exit status of process `pid` once it ended; -1 when it is not a child of this
    // process or did not end in time (then it is killed).
    static int WaitForEnd(pid_t pid, TMonotonicMs limitMs) {
        int status = 0;
        pid_t ended = 0;
        WaitUntil([&] { return (ended = ::waitpid(pid, &status, WNOHANG)) != 0; }, limitMs);
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return ended == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The orphans taken over that have not been waited for.
    std::set<pid_t> Orphans() const {
        std::set<pid_t> orphans = Children();
        for (const pid_t child : own_) orphans.erase(child);
        return orphans;
    }

private:
    // The processes whose parent is this one ("pid (name) state ppid ..." in /proc).
    static std::set<pid_t> Children() {
        std::set<pid_t> children;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toLongLong() == ::getpid())
                children.insert(static_cast<pid_t>(entry.toInt()));
        }
        return children;
    }

    std::set<pid_t> own_;
};

QString TextOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// The start lines of the debug trace: process number and quoted arguments, in order.
QList<std::pair<qint64, QString>> ProgramStarts(const QString& trace) {
    static const QRegularExpression start(QStringLiteral("Orvane \\S+ started: .* as process (\\d+) with (.*)"));
    QList<std::pair<qint64, QString>> starts;
    for (const QString& line : trace.split(u'\n'))
        if (const auto match = start.match(line); match.hasMatch())
            starts.append({match.captured(1).toLongLong(), match.captured(2)});
    return starts;
}

// Restart Orvane of an installed program, asked by --restart-after: the program ends and
// a new process of it starts with the same arguments, each one whole (a data folder with
// a blank and shell characters), without --restart-after (it restarts once) and with
// "\skip_interaction"; the new process finds the bus and saves the screenshot the first
// one had no time for.
TEST(ProgramOnDemoBus, AnInstalledProgramRestartsOnceWithTheSameArgumentsAndSkipInteraction) {
    TInstalledProgram installed;
    auto& [root, program, bus] = installed;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    const QString data = root.filePath(QStringLiteral("data; $(id) 'x'"));
    ASSERT_TRUE(QFile::link(bus.Files(), data));
    const QString png = root.filePath(QStringLiteral("after restart.png"));
    const QStringList passedOn{"--data-dir", data, "--screenshot", png, "--quit-after", "120", "--debug"};
    const QString output = root.filePath(QStringLiteral("output.txt"));
    const QString trace = root.filePath(QStringLiteral("trace.txt"));

    const TOrphanReaper reaper;
    QProcess first;  // the restarted program writes into the same files
    first.setStandardOutputFile(output);
    first.setStandardErrorFile(trace);
    program.Start(first, root.filePath(QStringLiteral("xdg")), QStringList{"--restart-after", "1"} + passedOn);
    ASSERT_TRUE(first.waitForStarted());
    const qint64 firstProcess = first.processId();  // unshare runs the program in its place
    ASSERT_TRUE(first.waitForFinished(60'000));
    if (TReadOnlyProgram::NoUserNamespace(TextOf(trace)))
        GTEST_SKIP() << "no user namespace here: " << TextOf(trace).toStdString();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    const QRegularExpressionMatch started =
        QRegularExpression(QStringLiteral("RestartOrvane: started (.+) as process (\\d+)")).match(TextOf(trace));
    ASSERT_TRUE(started.hasMatch()) << TextOf(trace).toStdString();
    EXPECT_EQ(QFileInfo(started.captured(1)).canonicalFilePath(), QFileInfo(program.Program()).canonicalFilePath());
    const qint64 second = started.captured(2).toLongLong();
    EXPECT_EQ(TOrphanReaper::WaitForEnd(static_cast<pid_t>(second), 150'000), 0) << TextOf(trace).toStdString();
    EXPECT_TRUE(reaper.Orphans().empty()) << "the restarted program restarted again";

    const QList<std::pair<qint64, QString>> starts = ProgramStarts(TextOf(trace));
    ASSERT_EQ(starts.size(), 2) << TextOf(trace).toStdString();
    EXPECT_EQ(starts[0], std::pair(firstProcess, QuotedArguments(QStringList{"--restart-after", "1"} + passedOn)));
    EXPECT_EQ(starts[1], std::pair(second, QuotedArguments(passedOn + QStringList{"\\skip_interaction"})));
    EXPECT_TRUE(TextOf(output).contains(QStringLiteral("orvane: screenshot ") + png)) << TextOf(output).toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_EQ(program.Files(), program.Installed());
}

}  // namespace
}  // namespace orvane::testing
