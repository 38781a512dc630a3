// Backups and the journal in a temporary folder.
#include "MaintenanceFixture.h"
#include "maintenance/MaintenanceJournal.h"

namespace orvane::test {
namespace {

// Two appends of the same entry must give one header line and two identical data lines.
TEST(MaintenanceJournal, LinesAreAppendedUnderOneHeader) {
    QTemporaryDir dir;
    TJournalEntry entry;
    entry.Utc = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    entry.Operation = "parameter set write";
    entry.Program = "Orvane";
    entry.User = "tech";
    entry.Address = 1;
    entry.Device = "Boiler, left";
    entry.Checksum = 0x5E1A3C4D;
    entry.File = "/data/E2_Boiler_1_3C4D.bin";
    entry.Outcome = "Success!";
    entry.Passes = 2;
    // Each run holds an address, the old bytes and the new bytes. It is written as
    // "0010:0102>AABB": a 4-digit hex address, then old and new in hex, with runs separated by a
    // space.
    entry.Runs = {{0x10, QByteArray("\x01\x02", 2), QByteArray("\xAA\xBB", 2)},
                  {0x40, QByteArray("\x00", 1), QByteArray("\xFF", 1)}};
    ASSERT_TRUE(AppendJournal(dir.path(), entry));
    ASSERT_TRUE(AppendJournal(dir.path(), entry));
    QFile file(dir.filePath("journal.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("utc,operation,"));
    EXPECT_EQ(lines[1],
              "2026-03-04T05:06:07Z,parameter set write,Orvane,tech,1,\"Boiler, left\",5E1A3C4D,"
              "/data/E2_Boiler_1_3C4D.bin,Success!,2,0010:0102>AABB 0040:00>FF");
    EXPECT_EQ(lines[2], lines[1]);
}

// kBackupsKept + 3 backups for address 1 are written one second apart, so the oldest three must be
// gone. The one backup for address 2 is counted on its own.
TEST(MaintenanceJournal, BackupsKeepTheNewestFiftyPerDevice) {
    QTemporaryDir dir;
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < kBackupsKept + 3; ++i)
        ASSERT_TRUE(WriteBackup(dir.path(), {"Boiler", 1, 0x5E1A3C4D, start.addSecs(i)}, Pattern(16, i)));
    ASSERT_TRUE(WriteBackup(dir.path(), {"Boiler", 2, 0x5E1A3C4D, start}, Pattern(16)));
    QDir backups(dir.filePath("Backup"));
    const QStringList first = backups.entryList({"E2_Boiler_1_3C4D_*.bin"}, QDir::Files, QDir::Name);
    EXPECT_EQ(first.size(), kBackupsKept);
    // The name holds the device name, the address, the checksum's last 4 hex digits and the UTC
    // time. The first name kept has second 3.
    EXPECT_EQ(first.first(), "E2_Boiler_1_3C4D_20260101-000003.bin");
    EXPECT_EQ(backups.entryList({"E2_Boiler_2_*.bin"}, QDir::Files).size(), 1);
    QFile newest(backups.filePath(first.last()));
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    // Sorted by name, the last file is the newest, written with seed kBackupsKept + 2.
    EXPECT_EQ(newest.readAll(), Pattern(16, kBackupsKept + 2));
}

}  // namespace
}  // namespace orvane::test
