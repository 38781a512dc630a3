// orvane-cli ports as a script runs it: the ports of a private ports folder, and the exit
// status when the library does not load.
#include "SessionFixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

// Result of one orvane-cli run: the exit code, which stays -1 unless set from the process, and its
// standard output and error decoded from the local 8-bit encoding.
struct TCliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs "orvane-cli ports --data-dir <dataDir>" in the inherited environment with ORVANE_PORTS_DIR
// added, so the CLI looks only at the given ports folder, and waits at most 30 seconds.
TCliRun RunPorts(const QString& portsDir, const QString& dataDir) {
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_PORTS_DIR", portsDir);
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(ORVANE_CLI_PATH), {"ports", "--data-dir", dataDir});
    cli.waitForFinished(30'000);
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardOutput()),
            QString::fromLocal8Bit(cli.readAllStandardError())};
}

TEST(CliPorts, ListsTheLinkedPortWithTheDeviceBehindIt) {
    // A pseudo-terminal gives a real character device to link to; grantpt and unlockpt must
    // succeed before its slave path from ptsname can be opened.
    const int pty = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(pty, 0);
    ASSERT_EQ(grantpt(pty), 0);
    ASSERT_EQ(unlockpt(pty), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(pty));
    QTemporaryDir ports, data;
    // COM9 is the name the CLI is expected to list, paired with the slave device it links to.
    QFile::link(slave, ports.filePath("COM9"));
    const TCliRun run = RunPorts(ports.path(), data.path());
    ::close(pty);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Each listed port is one line of name, tab and device path, so the exact line "COM9\t<slave>"
    // must be present.
    EXPECT_TRUE(run.out.split('\n').contains("COM9\t" + slave)) << run.out;
}

TEST(CliPorts, ALibraryThatDoesNotLoadIsABusFailure) {
    QTemporaryDir ports, data;
    QFile ini(data.filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The data folder gets a server.ini holding only an ID entry; with it the run is expected to
    // fail at loading the bus library with exit code 3.
    ini.write("ID=ABCDEFGHIJKLMNOP\r\n");
    ini.close();
    const TCliRun run = RunPorts(ports.path(), data.path());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith("orvane-cli: cannot load the bus library ")) << run.err;
    EXPECT_TRUE(run.err.trimmed().endsWith("librelayon2gprs.so")) << run.err;
    // Exactly one newline: the failure is a single line on standard error and nothing on standard
    // output.
    EXPECT_EQ(run.err.count('\n'), 1);
}

}  // namespace
}  // namespace orvane::testing
