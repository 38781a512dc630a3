// Reading data logs back: one row per line case, the writer's own files, Cancel.
#include "logging/LogHeader.h"
#include "logging/LogReader.h"
#include "settings/SettingsTestSupport.h"

#include <cmath>

namespace orvane {
namespace {

// Records each row as text: the time in seconds after Base with three decimals, then one word per
// cell. A cell is "bad" when it is not valid, "gap" when it is NaN, and its number otherwise.
class TRows : public TLogRowSink {
public:
    void AddRow(double time, const std::vector<TLogCell>& cells) override {
        QStringList row{QString::number(time - Base, 'f', 3)};
        for (const TLogCell& cell : cells)
            row << (!cell.Valid ? QString("bad") : std::isnan(cell.Value) ? QString("gap") : QString::number(cell.Value));
        Rows << row.join(' ');
    }
    double Base = 0;
    QStringList Rows;
};

// The first description holds a ";" and quotes, so the records read back show whether header
// fields survive quoting.
QByteArray Header() {
    TLogHeaderInfo info;
    info.Watches = {{"T", "Flow; \"main\"", "ram value", 1, 0x10, 0, 2, 1}, {"B", "Burner", "flag", 2, 0x20, 0, 1, 2}};
    return LogBytes(LogHeaderLines(info));
}

TEST(LogReader, OneRowPerLineCase) {
    struct TCase {
        const char* line;
        const char* row;  // seconds after 12:00:00 and the two cells; "" when skipped
        bool problem;
    };
    // Each case gives the line, the row expected from it (or "" when the line is skipped), and
    // whether it counts as a problem. The first case shows that the old ".5" is read as 5 ms,
    // giving 0.005.
    const TCase cases[] = {
        {R"("01/02/2026";"12:00:00.5";"1,5";"1")", "0.005 1.5 1", false},          // old: whole milliseconds
        {R"("01/02/2026";"12:00:00.500";"2.5";"0")", "0.500 2.5 0", false},
        {R"("01/02/2026";"12:00:01.000";"";"1")", "1.000 gap 1", false},            // empty: a gap
        {R"("01/02/2026";"12:00:02.000";"21,5 °C";"1")", "2.000 21.5 1", false},   // unit
        {R"("01/02/2026";"12:00:03.000";"abc";"1")", "3.000 bad 1", true},         // only its point
        {R"("01/02/2026";"12:00:04.000";"4")", "4.000 4 bad", true},                // missing field
        {R"("01/02/2026";"12:00:03.500";"9";"9")", "", true},                       // earlier than the last line
        {R"("01/02/2026";"12:00:05";"5";"1")", "5.000 5 1", false},
        {R"("01/02/2026";"12:00:06.000";"a;b";"1")", "6.000 bad 1", true},          // quoted ";"
        {R"("01/02/2026";"12:00:07.000";"7 "old" x";"1")", "7.000 7 1", false},     // old quote
        {R"(31/02/2026;12:00:08;1;1)", "", true},                                   // no such day
        {R"(garbage)", "", true},
    };
    QByteArray file = Header();
    for (const TCase& c : cases)
        file += QByteArray(c.line) + "\r\n\r\n";
    TRows rows;
    // Base is 12:00 on 1 February 2026, so the dates "01/02/2026" are read as day/month/year.
    rows.Base = QDateTime(QDate(2026, 2, 1), QTime(12, 0)).toMSecsSinceEpoch() / 1000.0;
    const TLogReadResult result = ReadLogFile(file.toStdString(), rows);
    QStringList expected;
    int problems = 0;
    for (const TCase& c : cases) {
        if (*c.row)
            expected << c.row;
        problems += c.problem;
    }
    EXPECT_EQ(rows.Rows, expected);
    EXPECT_EQ(result.ProblemCount, problems);
    EXPECT_EQ(result.Problems.size(), problems);
    EXPECT_TRUE(result.Problems.front().startsWith("Line: 29 -> \"01/02/2026\";\"12:00:03.000\";\"abc\""))
        << result.Problems.front().toStdString();
    ASSERT_EQ(result.Records.size(), 2);
    EXPECT_EQ(result.Records[0].Description, "Flow; \"main\"");
    EXPECT_EQ(LogSeriesTitle(result.Records[1]), "2 - Burner");
    EXPECT_EQ(result.Records[1].ChartYAxis, 2);
    EXPECT_EQ(result.Records[0].Address, 16);
}

TEST(LogReader, TheWritersFilesRoundTripAndProblemsAreBounded) {
    QByteArray file = Header();
    const QDateTime start(QDate(2026, 5, 1), QTime(23, 59, 59));
    for (int i = 0; i < 300; ++i) {
        // Odd lines carry "-i,25", for example "-1,25" read back as -1.25. Even lines leave the
        // value empty.
        const QString value = i % 2 ? QString("-%1,25").arg(i) : QString();
        // The second field "x" is never a valid number, so all 300 lines count as problems while
        // their rows are still delivered.
        file += LogBytes({LogDataLine(start.addMSecs(i * 7), {value, "x"})});
    }
    TRows rows;
    rows.Base = start.toMSecsSinceEpoch() / 1000.0;
    const TLogReadResult result = ReadLogFile(file.toStdString(), rows);
    ASSERT_EQ(rows.Rows.size(), 300);
    EXPECT_EQ(rows.Rows[1], "0.007 -1.25 bad");
    EXPECT_EQ(rows.Rows[299], "2.093 -299.25 bad");  // across midnight
    EXPECT_EQ(result.ProblemCount, 300);
    // All 300 problems are counted, but only kKeptProblems of their texts are kept.
    EXPECT_EQ(result.Problems.size(), TLogReadResult::kKeptProblems);
}

TEST(LogReader, CancelKeepsWhatWasRead) {
    QByteArray file = Header();
    for (int i = 0; i < 200'000; ++i)
        file += "\"01/02/2026\";\"12:00:00.000\";\"1\";\"1\"\r\n";
    std::atomic<bool> cancel = false;
    TRows rows;
    TLogReadControl control;
    control.Cancel = &cancel;
    // Progress raises the cancel flag once more than a fifth of the input has been read. The
    // reader sees the flag through control.Cancel.
    control.Progress = [&](double share) { cancel = share > 0.2; };
    const TLogReadResult result = ReadLogFile(file.toStdString(), rows, control);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_GT(result.Rows, 0);
    EXPECT_LT(result.Rows, 200'000);
    // The sink has received exactly as many rows as result.Rows reports.
    EXPECT_EQ(rows.Rows.size(), result.Rows);
}

}  // namespace
}  // namespace orvane
