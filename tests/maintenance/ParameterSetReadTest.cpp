// The parameter-set read on a scripted EEPROM: blocks, the file, and the endings that
// write no file.
#include "MaintenanceFixture.h"
#include "maintenance/ParameterSetRead.h"

namespace orvane::test {
namespace {

// Each row sets up one way the read can end and checks the returned end, the failure text and
// whether read.bin exists. The scripted EEPROM holds Pattern(2048, 3), and byteCount is the size
// asked of the read.
TEST(ParameterSetRead, EndingsAndTheFileWritten) {
    const struct {
        const char* name;
        int byteCount;
        std::function<void(TEngineFixture&)> arrange;
        TOperationEnd end;
        QString error;
    } rows[] = {
        {"a whole EEPROM", 2048, {}, TOperationEnd::Success, {}},
        {"a size the library cannot read", 0, {}, TOperationEnd::Failed, "Msg_Error_E2prom_Size"},
        {"one frame time-out fails the read", 256,
         [](TEngineFixture& f) {
             // At the first wait after the "Start reading 256 bytes..." line, one time-out is
             // added. That single time-out is enough to fail the read.
             f.AtNextWaitAfter("Start reading 256 bytes...", [&f] { ++f.eeprom.Timeouts; });
         },
         TOperationEnd::Failed, "Msg_Error_Read_E2prom"},
        {"a lost link", 256, [](TEngineFixture& f) { f.eeprom.Link = false; },
         TOperationEnd::Failed, "Msg_NA_Com_Stopped"},
        {"cancel confirmed", 2048,
         [](TEngineFixture& f) {
             // Cancel is pressed when the start line is logged, and the Yes answer confirms it, so
             // the read ends Cancelled without a file.
             f.progress.PressCancelAtLine = "Start reading 2048 bytes...";
             f.boxes.Answer(mrYes);
         },
         TOperationEnd::Cancelled, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TEngineFixture f(Pattern(2048, 3), 2048);
        if (row.arrange)
            row.arrange(f);
        // Every row that expects an error box queues an Ok answer for it.
        if (!row.error.isEmpty())
            f.boxes.Answer(mrOk);
        const QString path = f.dir.filePath("read.bin");
        TParameterSetRead read(f.eeprom, f.pacing, f.progress, f.host);
        EXPECT_EQ(read.Run({kBus, path, row.byteCount}), row.end);
        EXPECT_EQ(read.FailureText(), row.error);
        QFile file(path);
        // read.bin exists only after Success. Failing and cancelled reads leave no file behind.
        EXPECT_EQ(file.exists(), row.end == TOperationEnd::Success);
        if (row.end != TOperationEnd::Success)
            continue;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), Pattern(2048, 3));
        EXPECT_EQ(f.boxes.Shown.last(), "Msg_Read_E2prom_Ok");
        // A successful read makes three host calls in this order: it pauses updates, resumes them,
        // then rebuilds the cache requests.
        EXPECT_EQ(f.host.Calls, (QStringList{"PauseUpdate", "ResumeUpdate", "RebuildCacheRequests"}));
    }
}

}  // namespace
}  // namespace orvane::test
