/*
 * Runs the built command-line tool as a child process against a small list file, and checks each
 * case's exit code and one line of its standard output or standard error. Every case that exits
 * non-zero must also write exactly one line to standard error. The list file is written before the
 * case table is built, and the table reads it through its path, so the temporary directory must
 * stay alive for the whole loop.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run of the tool leaves behind: the exit code and both output streams, each decoded as
// UTF-8.
struct TCliRun {
    int exitCode;
    QString out;
    QString err;
};

// Starts the tool from the path fixed at build time and waits up to 30 seconds. A run that does
// not finish in time marks the test failed, but its results are still read and returned.
TCliRun RunCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ORVANE_CLI_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(OrvaneCli, SubcommandsAnswerOrRefuseWithOneLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath("fw.lst");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Four lines with Windows line ends: a checksum line, a DATA label, a BIT label and a
    // constant. X resolves to 0x0100 (256) and P to 10.
    out.write(
        "Processor Checksum = 12AB\r\nLabel X DATA Label: 0x0100 ($0100)\r\n"
        "Label Y BIT addr: 12\r\nLabel P Symb.Const: 10 ($000A)\r\n");
    out.close();
    // Formula results use a comma as the decimal separator. With x=10 and y=20, (256*x+y)/512-10
    // is 2580/512-10 = -4.9609375. Resolving P without --type fails because the lookup defaults to
    // ram and P is a constant.
    struct {
        QStringList arguments;
        int exitCode;
        const char* output;  // a line of the output, or of the error message
    } cases[] = {
        {{"listfile", file}, 0, "Checksum: 12AB"},
        {{"listfile", file}, 0, "  X=0x0100"},
        {{"resolve", file, "x"}, 0, "256 (0x0100)"},
        {{"resolve", file, "P", "--type", "eeprom"}, 0, "10 (0x000A)"},
        {{"resolve", file, "P"}, 2, "orvane-cli: P not found as ram"},
        {{"resolve", file, "X", "--type", "rom"},
         2,
         "orvane-cli: --type: rom not in {ram,eeprom,xram}"},
        {{"listfile", dir.filePath("missing.lst")}, 2, "orvane-cli: cannot read list file"},
        {{"formula", "(256*x+y)/512-10", "--x", "10", "--y", "20"}, 0, "-4,9609375"},
        {{"formula", "x/2", "--x", "2,5"}, 0, "1,25"},
        {{"formula", "x/10", "--x", "987654321"}, 0, "98765432,1"},
        {{"formula", "x/10", "--x", "987654321", "--precision", "8"}, 0, "98765432,10000000"},
        {{"formula", "1234567890123.45", "--precision", "2"}, 0, "1234567890120,00"},
        {{"formula", "-32768", "--precision", "0"}, 0, "--"},
        {{"formula", "x", "--precision", "9"},
         2,
         "orvane-cli: --precision: Value 9 not in range 0 to 8"},
        {{"formula", "5 mod 0"}, 2, "orvane-cli: formula error: division by zero"},
        {{"formula", "X"}, 2, "orvane-cli: formula error: WARNING : UNDECODABLE FORMULA"},
        {{"formula", "x", "--x", "ten"}, 2, "orvane-cli: --x: not a number: ten"},
        {{}, 2, "orvane-cli: A subcommand is required"},
    };
    for (const auto& c : cases) {
        const TCliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        // A successful case is looked for in standard output, a failing one in standard error.
        const QString& text = c.exitCode == 0 ? run.out : run.err;
        // The expected text must match a whole line. An error may also match by prefix, so a case
        // can name just the start of a longer message.
        EXPECT_TRUE(text.split('\n').contains(QString::fromUtf8(c.output)) ||
                    (c.exitCode != 0 && text.startsWith(QString::fromUtf8(c.output))))
            << c.arguments.join(' ').toStdString() << " gave: " << text.toStdString();
        if (c.exitCode != 0) {
            // A refusal is exactly one line on standard error and nothing more.
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        }
    }
}

}  // namespace
