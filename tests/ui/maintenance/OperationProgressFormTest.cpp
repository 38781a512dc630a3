// The progress window under a parameter-set write: the log and bar as the engine fills
// them, and its Cancel button (and Escape) reaching the engine's cancel check.
#include "MaintenanceFixture.h"
#include "UiApplication.h"
#include "lang/LanguageText.h"
#include "maintenance/OperationProgressForm.h"
#include "maintenance/ParameterSetWrite.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace orvane::test {
namespace {

using testing::SaveScreenshot;
using testing::UiApplication;

// Holds one write run: the engine fixture over a 256-byte device pattern, the progress form the
// engine reports to, every log line seen so far, and the file contents to write.
struct TFormRun {
    TEngineFixture f{Pattern(256)};
    TOperationProgressForm form;
    QStringList logged;
    QByteArray file = Pattern(256, 1);

    TOperationEnd Write(const std::function<void(const QString&)>& onLine) {
        // The fixture's wait hook copies the log lines added since its last call into logged and
        // hands each one to onLine. The caller therefore sees every line once, in order, while the
        // write is still running.
        f.OnWait = [this, onLine] {
            auto* log = form.findChild<QListWidget*>("ProgressLog");
            for (int i = int(logged.size()); i < log->count(); ++i) {
                logged << log->item(i)->text();
                onLine(logged.last());
            }
        };
        TParameterSetWrite write(f.eeprom, f.pacing, form, f.host, f.devices);
        // Runs the write for kBus from the file the fixture stores, with a check callback that
        // accepts any bytes.
        return write.Run({kBus, f.WriteFile(file), {}, {}, [](const QByteArray&) { return true; }});
    }
};

// The English texts, as the program shows them.
struct TEnglish {
    // Loads the shipped English file so the form shows texts rather than keys. The destructor
    // clears it, which is why the cancel test, built without this, sees key names in its boxes.
    TEnglish() {
        QFile english(QStringLiteral(ORVANE_SOURCE_DIR "/resources/Language/English.plf"));
        EXPECT_TRUE(english.open(QIODevice::ReadOnly));
        SetLanguageFile(std::make_shared<const TLanguageFile>(TLanguageFile::FromBytes(english.readAll())));
    }
    ~TEnglish() { SetLanguageFile(nullptr); }
};

TEST(OperationProgressForm, ShowsTheWriteAndClosesAtItsEnd) {
    UiApplication();
    TEnglish english;
    TFormRun run;
    bool visibleMeanwhile = false;
    int barMaximum = 0;
    const TOperationEnd end = run.Write([&](const QString& line) {
        // Visibility is sampled during the run, because the form has closed by the time Write
        // returns.
        visibleMeanwhile = visibleMeanwhile || run.form.isVisible();
        barMaximum = std::max(barMaximum, run.form.findChild<QProgressBar*>("ProgressBar")->maximum());
        if (line == "Verify the device")
            SaveScreenshot(run.form, "parameter-set");
    });
    EXPECT_EQ(end, TOperationEnd::Success);
    EXPECT_TRUE(visibleMeanwhile);
    EXPECT_EQ(barMaximum, 9);  // eight blocks queued, plus one
    EXPECT_EQ(run.form.findChild<QPushButton*>("CancelButton")->text(), "Cancel");
    EXPECT_TRUE(run.logged.contains("Writing parameters at 0x0000-0x0020"));
    EXPECT_FALSE(run.form.isVisible());
}

TEST(OperationProgressForm, CancelButtonAndEscapeReachTheEngine) {
    UiApplication();
    // The same cancel is reached once by the button and once by Escape, each on a fresh run.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        TFormRun run;
        // Answers Yes to the question that cancelling asks.
        run.f.boxes.Answer(mrYes);
        const TOperationEnd end = run.Write([&](const QString& line) {
            // Cancels only once the differences start being written, so exactly one run has gone
            // out first.
            if (line != "Writing differences...")
                return;
            if (escape)
                QTest::keyClick(&run.form, Qt::Key_Escape);
            else
                QTest::mouseClick(run.form.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        });
        EXPECT_EQ(end, TOperationEnd::Cancelled);
        EXPECT_EQ(run.f.boxes.Shown.first(), "Msg_Ask_E2Prom_Cancel");
        EXPECT_EQ(run.f.eeprom.WrittenRuns.size(), 1u);  // the run before the click, no more
    }
}

}  // namespace
}  // namespace orvane::test
