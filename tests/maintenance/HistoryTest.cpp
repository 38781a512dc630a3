// History lists: entries read and checked as a whole before anything is written, and the
// clear by list on a scripted EEPROM, verified by reading back.
#include "MaintenanceFixture.h"
#include "maintenance/ClearHistory.h"

namespace orvane::test {
namespace {

// With a 2048-byte EEPROM, each line is read as a hex address, a decimal count and a hex value,
// with "=" or "," after the address. A single bad line fails the whole list and gives no entries
// at all.
TEST(HistoryList, EntriesCheckedBeforeAnythingIsWritten) {
    // This error names the address in decimal, so 1A0 appears as 416.
    const QString countError =
        "Msg_Error_Clear_History [Bad value of \"Nr of bytes\" : %1 for address 416]";
    const struct {
        QStringList list;
        bool ok;
        QString error;
    } rows[] = {
        {{"1A0 =  4, 0", "1B0, 2, FF"}, true, {}},
        {{"1A0 = 4096, 0"}, false, "Msg_Error_Clear_History [Beyond the EEPROM : 1A0 = 4096, 0]"},
        {{"0 = 2048, 0"}, true, {}},
        {{"1A0 = 0, 0"}, false, countError.arg(0)},
        {{"1A0 = 4097, 0"}, false, countError.arg(4097)},
        {{"1A0 = -3, 0"}, false, "Msg_Error_Clear_History [Bad entry: 1A0 = -3, 0]"},
        {{"1A0 = 2, 100"}, false, "Msg_Error_Clear_History [Bad value of \"Value\" : 1A0 = 2, 100]"},
        {{"7FF = 1, 0"}, true, {}},
        {{"7FF = 2, 0"}, false, "Msg_Error_Clear_History [Beyond the EEPROM : 7FF = 2, 0]"},
        {{"1A0 = 2, 0", "garbage"}, false, "Msg_Error_Clear_History [Bad entry: garbage]"},
        {{"123456789 = 1, 0"}, false, "Msg_Error_Clear_History [Bad entry: 123456789 = 1, 0]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list.join(" | ").toStdString());
        const THistoryCheck check = CheckHistoryList(row.list, 2048);
        EXPECT_EQ(check.Ok, row.ok);
        EXPECT_EQ(check.ErrorText, row.error);
        EXPECT_EQ(check.Entries.empty(), !row.ok);
    }
    // The address and value are written in hex without leading zeros and the count is padded to
    // width 2; parsing that line gives the same entry back.
    EXPECT_EQ(HistoryEntryLine({0x1A0, 4, 0}), "1A0 =  4, 0");
    EXPECT_EQ(ParseHistoryEntry(HistoryEntryLine({0x1B0, 12, 0xFF})), (THistoryEntry{0x1B0, 12, 0xFF}));
}

// Each row clears the same two ranges on the scripted EEPROM. It succeeds only if every write is
// accepted and the read-back shows the new values.
TEST(ClearHistoryByList, WrittenThenReadBack) {
    const std::vector<THistoryEntry> entries{{0x1A0, 6, 0x00}, {0x1B0, 40, 0xFF}};
    const struct {
        const char* name;
        std::function<void(TEngineFixture&)> arrange;
        TOperationEnd end;
    } rows[] = {
        {"cleared", {}, TOperationEnd::Success},
        {"a refused write", [](TEngineFixture& f) { f.eeprom.NackWrites = 1; }, TOperationEnd::Failed},
        {"a byte that keeps its value", [](TEngineFixture& f) { f.eeprom.StuckBytes = {0x1A2}; },
         TOperationEnd::Failed},
        {"silence while reading back", [](TEngineFixture& f) {
             // Silence begins only after the clear-history step has been logged, so the writes are
             // done and the read-back is what fails.
             f.AtNextWaitAfter("Msg_Clear_History", [&f] { f.eeprom.Silent = true; });
         },
         TOperationEnd::Failed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row gets a fresh 2048-byte EEPROM filled with pattern seed 1, so no row sees
        // another row's writes.
        TEngineFixture f(Pattern(2048, 1), 2048);
        if (row.arrange)
            row.arrange(f);
        // Failing rows queue an Ok answer for the error box they are expected to raise.
        if (row.end == TOperationEnd::Failed)
            f.boxes.Answer(mrOk);
        TClearHistoryByList clear(f.eeprom, f.pacing, f.progress, f.host);
        EXPECT_EQ(clear.Run(entries), row.end);
        EXPECT_EQ(clear.FailureText(), row.end == TOperationEnd::Failed ? "Msg_Error_Clear_History" : "");
        // The cache requests are rebuilt last, whether the clear succeeds or fails.
        EXPECT_EQ(f.host.Calls.last(), "RebuildCacheRequests");
        if (row.end == TOperationEnd::Success) {
            EXPECT_EQ(f.eeprom.Memory.mid(0x1A0, 6), QByteArray(6, '\0'));
            EXPECT_EQ(f.eeprom.Memory.mid(0x1B0, 40), QByteArray(40, '\xFF'));
            // The bytes right after the first range keep their pattern, so nothing outside the
            // listed ranges was written.
            EXPECT_EQ(f.eeprom.Memory.mid(0x1A6, 10), Pattern(2048, 1).mid(0x1A6, 10));
        }
    }
}

}  // namespace
}  // namespace orvane::test
