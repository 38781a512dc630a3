// The rows the error-log viewer takes from a CSV file: separator detection, the header
// line, the row cap, and the fields' ends.
#include "SessionFixture.h"
#include "maintenance/ErrorLogFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

QStringList Cells(const std::vector<TErrorLogRow>& rows) {
    QStringList cells;
    for (const TErrorLogRow& row : rows) cells << row.TimeStamp + "|" + row.ErrorNumber;
    return cells;
}

TEST(ErrorLogFile, RowsOfFixtures) {
    const struct {
        const char* text;
        QStringList cells;
    } rows[] = {
        {"sep=;\r\nError summary;3\r\nTimestamp (UTC);Error\r\n2026-01-02 10:00;17\r\n\r\n2026-01-03 11:00;4\r\n",
         {"2026-01-02 10:00|17", "2026-01-03 11:00|4"}},
        {"TimeStamp Error\n12:00 5 extra\n", {"12:00|5"}},           // a blank separates
        {"sep=,\nTIMESTAMP,x\n a , b \n", {" a | b "}},               // spaces kept
        {"sep=,\ntimestamp\n1\t2,3\n", {"1|2"}},                       // a tab ends a field
        {"sep=;\nsep=,\ntimestamp\n1;2,3\n", {"1|2,3"}},               // the first sep= counts
        {"no header\n1;2\n", {}},
        {"timestamp\nonlyone\n", {"onlyone|"}},
        {"", {}},
        {"junk\nmore; junk\nsep=,\nnote\nTimeStamp,e\n1,2\n", {"1|2"}},  // lines before the markers
        {"1;2\nx sep=;\nTIMEstamp;e\n3;4", {"3|4"}},  // no line end at the end
        {"p;P\nSEP=,\nstamp p\ntimeSTAMP,e\n5,6\n", {"5|6"}},  // markers in capitals
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Cells(ErrorLogRowsOfText(row.text)), row.cells) << row.text;
        // The same in blocks of three bytes: markers and lines cut at block ends.
        const QByteArray text(row.text);
        qsizetype at = 0;
        EXPECT_EQ(Cells(ErrorLogRowsOfBlocks([&] {
                      at += 3;
                      return text.mid(at - 3, 3);
                  })),
                  row.cells)
            << row.text;
    }
}

TEST(ErrorLogFile, AtMost300RowsAndMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("sep=;\r\nTimestamp (UTC);Error Number\r\n");
    for (int i = 0; i < 1000; ++i) file.write(QByteArray::number(i) + ";" + QByteArray::number(i % 50) + "\r\n");
    file.close();
    const std::vector<TErrorLogRow> rows = LoadErrorLogRows(path);
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows.back().TimeStamp, "299");
    EXPECT_EQ(rows.back().ErrorNumber, "49");
    EXPECT_TRUE(LoadErrorLogRows(dir.filePath("none.csv")).empty());
}

}  // namespace
}  // namespace orvane
