// The communication monitor's rows: the worker's bounded buffer, the compact ring with its
// caps, the model's texts and colours, the hex dump, the grid's filter and pause at the
// cap, and the recording of the rows.
#include "SessionFixture.h"
#include "bus/MonitorFilter.h"
#include "bus/MonitorModel.h"
#include "bus/MonitorRecording.h"
#include "recording.h"

#include <QBuffer>
#include <QColor>
#include <sstream>

namespace orvane::testing {
namespace {

// Truncates each int to its low 8 bits, so cases can write bytes such as 0x81 or 0xe9 as plain
// literals without casts.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// SA, OBJ and check are fixed at 1, 0x02 and 0x5a, so the rows differ only in DA, length and the
// tag kept in Value, which later checks use to tell the rows apart.
TCapturedRow FrameRow(std::uint8_t da, std::uint32_t length, std::uint32_t tag = 0) {
    TCapturedRow row;
    row.DA = da;
    row.SA = 1;
    row.OBJ = 0x02;
    row.Check = 0x5a;
    row.Length = length;
    row.Value = tag;
    return row;
}

TEST(HexDump, LinesPaddingAndCharacters) {
    // Byte i is 0x41 + i, so it shows as the i-th capital letter in the character column; each
    // case's length picks how many of the 20 bytes are dumped.
    std::vector<std::uint8_t> counting(20);
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<std::uint8_t>(0x41 + i);
    // A missing byte on a short last line costs three spaces in the hex column and one in the
    // character column, so the columns line up: with 1 byte there are 15 x 3 spaces after "41 "
    // and 15 spaces after "A".
    const QString pad3(3, ' ');
    struct {
        int length;
        std::vector<std::uint8_t> data;
        QString dump;
    } cases[] = {
        {0, counting, ""},
        {1, counting, "0000 | 41 " + pad3.repeated(15) + "| A" + QString(15, ' ') + "\r\n"},
        {16, counting,
         "0000 | 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 | ABCDEFGHIJKLMNOP\r\n"},
        {17, counting,
         "0000 | 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 | ABCDEFGHIJKLMNOP\r\n"
         "0010 | 51 " + pad3.repeated(15) + "| Q" + QString(15, ' ') + "\r\n"},
        {20, counting,
         "0000 | 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 | ABCDEFGHIJKLMNOP\r\n"
         "0010 | 51 52 53 54 " + pad3.repeated(12) + "| QRST" + QString(12, ' ') + "\r\n"},
        // control codes, DEL and the code page's undefined bytes as dots; the others as
        // Windows-1252 characters
        {8, Bytes({0x00, 0x1f, 0x20, 0x7f, 0x81, 0x80, 0xe9, 0x9d}),
         "0000 | 00 1f 20 7f 81 80 e9 9d " + pad3.repeated(8) + "| .. ..\u20ac\u00e9." +
             QString(8, ' ') + "\r\n"},
    };
    // hexDump takes the bytes per line, the length and a data pointer: length 0 gives an empty
    // string, 17 opens a second line whose offset is 0010 in hex, and every line ends in CRLF.
    for (const auto& c : cases)
        EXPECT_EQ(hexDump(16, c.length, c.data.data()), c.dump) << c.length;
}

// While the row cap or the byte cap would be exceeded, Add refuses the row and counts it; Take
// hands over the kept rows and the count, then resets both, as the second Take checks.
TEST(MonitorBuffer, RefusesWhatComesWhileFullAndCountsIt) {
    struct {
        std::size_t maxRows, maxBytes;
        std::vector<std::uint32_t> lengths;
        std::size_t kept;
        std::uint64_t notShown;
    } cases[] = {
        {3, 1000, {1, 2, 3, 4, 5}, 3, 2},
        {10, 10, {4, 4, 4, 1}, 3, 1},  // the third does not fit, the fourth does
        {10, 10, {0, 10, 0}, 3, 0},
    };
    // A row that lands exactly on the byte cap still fits, and zero-length rows cost no bytes:
    // lengths 0, 10, 0 under a 10-byte cap keep all three and count none.
    for (const auto& c : cases) {
        TMonitorBuffer buffer(c.maxRows, c.maxBytes);
        // Sixteen bytes cover the longest row length used here, 10.
        const std::vector<std::uint8_t> data(16, 0x33);
        for (std::uint32_t length : c.lengths) buffer.Add(FrameRow(1, length), data.data());
        TCapturedBatch batch;
        buffer.Take(batch);
        EXPECT_EQ(batch.Rows.size(), c.kept);
        EXPECT_EQ(batch.NotShown, c.notShown);
        buffer.Take(batch);
        EXPECT_TRUE(batch.Rows.empty());
        EXPECT_EQ(batch.NotShown, 0u);
    }
}

TEST(MonitorRing, DropsTheOldestInWholeBlocksAtEitherCap) {
    // With 1-byte rows the cap of 10 rows bites first, and each drop takes 4 rows: the 11th row
    // drops tags 0 to 3 and leaves 7, and the 15th drops 4 to 7 and leaves 8 to 14.
    const TMonitorRingLimits limits{10, 100, 4, 20};  // a block closes past 20 bytes
    struct {
        const char* name;
        std::uint32_t length;  // of every row
        int rows;
        std::size_t size;
        std::uint32_t oldest;  // tag of row 0
    } cases[] = {
        {"under the caps", 1, 10, 10, 0},
        {"row cap: one block goes", 1, 11, 7, 4},
        {"row cap: again", 1, 15, 7, 8},
        {"byte cap: 30 bytes a row", 30, 4, 3, 1},
        {"byte cap, more rows", 30, 9, 3, 6},
    };
    // With 30-byte rows each row closes its own block, so the fourth row, at 120 bytes over the
    // cap of 100, drops only the oldest row and leaves 3 rows, 90 bytes; nine rows likewise leave
    // tags 6, 7 and 8.
    for (const auto& c : cases) {
        TMonitorRing ring(limits);
        std::uint32_t tag = 0;
        for (int i = 0; i < c.rows; ++i) {
            // Every byte of a row's data equals its tag, so Data(0)[0] shows that the data went
            // with its rows when a block was dropped.
            const std::vector<std::uint8_t> data(c.length, static_cast<std::uint8_t>(tag));
            TMonitorRow row;
            row.Value = tag++;
            row.Length = c.length;
            ring.Append({row}, data.data());
        }
        EXPECT_EQ(ring.Size(), c.size) << c.name;
        EXPECT_EQ(ring.Row(0).Value, c.oldest) << c.name;
        // Whatever was dropped, the last row is always the newest tag.
        EXPECT_EQ(ring.Row(ring.Size() - 1).Value, tag - 1) << c.name;
        EXPECT_LE(ring.DataBytes(), limits.MaxBytes) << c.name;
        EXPECT_EQ(ring.Data(0)[0], static_cast<std::uint8_t>(c.oldest)) << c.name;
    }
}

// A model on a manual clock with ring caps of 10 rows and 1000 bytes, blocks of 4 rows, OBJ 0x02
// named, and own address 14.
class MonitorModelTest : public ::testing::Test {
protected:
    MonitorModelTest() : model(clock, TMonitorRingLimits{10, 1000, 4, 1000}) {
        TObjectNames names;
        names[0x02] = QStringLiteral("READ_RAM_ACK");
        model.SetObjectNames(names);
        model.SetOwnAddress(14);
    }
    // Packs rows into one batch the way the worker hands them over: each row stamped with the
    // current virtual time and given the offset of its bytes in the shared Data, which count up
    // from 0x41 for Length bytes.
    void Add(const std::vector<TCapturedRow>& rows, std::uint64_t notShown = 0) {
        TCapturedBatch batch;
        for (const TCapturedRow& row : rows) {
            TCapturedRow stored = row;
            stored.ReceivedAt = clock.MonotonicMs();
            stored.DataOffset = static_cast<std::uint32_t>(batch.Data.size());
            for (std::uint32_t i = 0; i < row.Length; ++i)
                batch.Data.push_back(static_cast<std::uint8_t>(0x41 + i));
            batch.Rows.push_back(stored);
        }
        // A nonzero count of refused frames becomes a row of its own after the batch's rows.
        batch.NotShown = notShown;
        model.Append(batch);
    }
    TManualClock clock;
    TMonitorModel model;
};

TEST_F(MonitorModelTest, RowsTextsColoursAndTheDumpOfTheSelectedRow) {
    model.AddVersionRow(QStringLiteral("2.7"));
    TCapturedRow event;
    event.Kind = TMonitorRowKind::Event;
    event.Value = 4;
    // One version row, three captured rows and the row for 7 frames not shown make 5 rows; the
    // event with Value 4 shows as a name in angle brackets.
    Add({FrameRow(14, 20), FrameRow(3, 0), event}, 7);
    ASSERT_EQ(model.rowCount(), 5);
    QStringList objects;
    for (int row = 0; row < model.rowCount(); ++row) objects << model.Line(row).OBJ;
    EXPECT_EQ(objects, (QStringList{"DLL version 2.7", "02 -- READ_RAM_ACK", "02 -- READ_RAM_ACK",
                                    "<FRAME_TIMEOUT>", "<7 frames not shown>"}));
    const TMonitorLine frame = model.Line(1);
    EXPECT_EQ(frame.Time, "20260115 12:00:00.000");
    // DA, SA and CRC show as two hex digits each, and L as four: length 20 is 0014.
    EXPECT_EQ(QStringList({frame.DA, frame.SA, frame.L, frame.CRC}),
              (QStringList{"0e", "01", "0014", "5a"}));
    // An event row has no DA, so the field stays empty.
    EXPECT_EQ(model.Line(3).DA, "");
    // A 20-byte frame dumps as a full 16-byte line plus a 4-byte line; the zero-length frame in
    // row 2 dumps as an empty string.
    EXPECT_EQ(model.Dump(1).split("\r\n", Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(model.Dump(1).startsWith("0000 | 41 42 "));
    EXPECT_EQ(model.Dump(2), "");
    // The two frames differ in DA, 14 being the own address set in the fixture, and the colour
    // checks expect black for row 1 and green for row 2.
    const QColor green(0x00, 0x80, 0x00);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(model.data(model.index(2, 3), Qt::ForegroundRole).value<QColor>(), green);
    EXPECT_EQ(model.data(model.index(1, TMonitorModel::ColumnOBJ), Qt::DisplayRole).toString(),
              "02 -- READ_RAM_ACK");
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"TIME", "DA", "SA", "OBJ", "L", "CRC"}));
}

// The fixture caps the ring at 10 rows, so 8 rows plus 3 make 11: one removal of rows 0 to 3, then
// one insertion of the new rows at 4 to 6 after the 4 survivors, 7 rows in all.
TEST_F(MonitorModelTest, ADrainIsOneInsertionAfterOneRemovalAtTheCap) {
    Add({FrameRow(1, 1, 0), FrameRow(1, 1, 1), FrameRow(1, 1, 2), FrameRow(1, 1, 3),
         FrameRow(1, 1, 4), FrameRow(1, 1, 5), FrameRow(1, 1, 6), FrameRow(1, 1, 7)});
    // The handlers are connected after the first Add, so only the second batch's signals are
    // recorded.
    std::vector<std::pair<int, int>> inserted, removed;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted.push_back({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { removed.push_back({first, last}); });
    Add({FrameRow(1, 1, 8), FrameRow(1, 1, 9), FrameRow(1, 1, 10)});
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{4, 6}}));
    EXPECT_EQ(model.rowCount(), 7);
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// Paused, the filter keeps the rows it showed, loses those the ring drops, and hides rows added
// since the pause.
TEST_F(MonitorModelTest, PausedTheGridKeepsItsRowsWhileTheOldestGo) {
    TMonitorFilter filter(model);
    Add({FrameRow(1, 1, 0), FrameRow(1, 1, 1), FrameRow(1, 1, 2), FrameRow(1, 1, 3),
         FrameRow(1, 1, 4), FrameRow(1, 1, 5), FrameRow(1, 1, 6), FrameRow(1, 1, 7)});
    filter.SetPaused(true);
    Add({FrameRow(1, 1, 8), FrameRow(1, 1, 9), FrameRow(1, 1, 10)});
    const auto shownTags = [&] {
        std::vector<std::uint32_t> tags;
        for (int row = 0; row < filter.rowCount(); ++row)
            tags.push_back(model.Ring().Row(static_cast<std::size_t>(filter.mapToSource(filter.index(row, 0)).row())).Value);
        return tags;
    };
    // The 11th row made the ring drop tags 0 to 3, and the new tags 8 to 10 stay hidden while
    // paused.
    EXPECT_EQ(shownTags(), (std::vector<std::uint32_t>{4, 5, 6, 7})) << "the four oldest dropped";
    Add({FrameRow(1, 1, 11), FrameRow(1, 1, 12), FrameRow(1, 1, 13), FrameRow(1, 1, 14)});
    // Four more rows make 11 again, so tags 4 to 7 go too and the paused grid keeps none of its
    // rows.
    EXPECT_EQ(shownTags(), (std::vector<std::uint32_t>{}));
    filter.SetPaused(false);
    // Unpausing shows every row the ring now holds.
    EXPECT_EQ(shownTags(), (std::vector<std::uint32_t>{8, 9, 10, 11, 12, 13, 14}));
    filter.SetPaused(true);
    model.Clear();
    Add({FrameRow(1, 1, 15)});
    // Cleared while paused, the grid gains nothing from a later batch until it is unpaused.
    EXPECT_EQ(filter.rowCount(), 0);
}

TEST(MonitorFilterByte, TakesOneOrTwoHexDigits) {
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"", std::nullopt}, {"0e", 0x0E}, {"E", 0x0E}, {" FE ", 0xFE},
        {"100", std::nullopt}, {"g1", std::nullopt}, {"-1", std::nullopt},
    };
    // Spaces are trimmed and one or two hex digits of either case are accepted; empty text, three
    // digits, a non-hex digit or a sign gives nullopt.
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseMonitorFilterByte(text), value) << text;
}

TEST_F(MonitorModelTest, TheRecordingKeepsEveryRowOnALineOfItsOwn) {
    // The version text carries a CRLF and text shaped like a recording line, and the object name
    // carries "D=", yet neither may add or break a unit: only the two frames come back.
    model.AddVersionRow(QStringLiteral("2.7\r\n1.000  A9"));
    TCapturedRow event;
    event.Kind = TMonitorRowKind::Event;
    event.Value = 6;
    TObjectNames names;
    names[0x02] = QStringLiteral("D=tricky name");
    model.SetObjectNames(names);
    // Rows stamped 500 ms after start give units at 500'000, a thousand per millisecond.
    clock.Advance(500);
    Add({FrameRow(14, 3), event});
    clock.SetWall(QDateTime(QDate(2026, 1, 15), QTime(11, 59)));  // the wall clock set back
    // A DA of 0xFE with no data still comes back as a frame unit of its own.
    Add({FrameRow(0xFE, 0)});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteMonitorRecording(model, 20, out));
    std::istringstream in(out.data().toStdString());
    const sim::Recording recording = sim::parseRecording(in);
    EXPECT_EQ(recording.baud, std::nullopt) << "no header for a baud the replay cannot run";
    ASSERT_EQ(recording.units.size(), 2);
    // The three data bytes the fixture's Add wrote, 0x41 to 0x43, come back inside the encoded
    // frame.
    EXPECT_EQ(recording.units[0].bytes, sim::encodeFrame({14, 1, 0x02, {0x41, 0x42, 0x43}}));
    EXPECT_EQ(recording.units[1].bytes, sim::encodeFrame({0xFE, 1, 0x02, {}}));
    EXPECT_EQ(recording.units[0].at, 500'000);
    EXPECT_EQ(recording.units[1].at, 500'000) << "never backwards";
}

}  // namespace
}  // namespace orvane::testing
