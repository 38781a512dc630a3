/*
 * Checks how long the splash form stays. ShowAtStart is expected to wait SplashTime seconds (3
 * giving 3000 ms) but to close at once for a splash time of 0, in editor mode or for the system
 * user in the last row. It also checks the version line, the edition and closing on a click.
 */
#include "project/SplashForm.h"

#include "FormTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace orvane {
namespace {

using test::Control;

TSplashInfo Info(int splashTime, bool editorMode = false, const QString& systemUser = "anna") {
    return TSplashInfo{"1.2.3.4", "/opt/orvane/bin/orvane", splashTime, editorMode, systemUser};
}

TEST(SplashForm, StaysForTheSplashTimeUnlessAskedToCloseAtOnce) {
    testing::UiApplication();
    struct {
        TSplashInfo info;
        int delayMs;
    } rows[] = {
        {Info(3), 3000},
        {Info(0), 0},
        {Info(3, true), 0},
        {Info(3, false, "Orvane"), 0},
    };
    for (const auto& row : rows) {
        // The QPointer turns null once the form is deleted, which qWaitFor polls for up to 5000
        // ms.
        QPointer<SplashForm> splash = SplashForm::ShowAtStart(row.info, nullptr);
        EXPECT_EQ(splash->CloseDelayMs(), row.delayMs);
        if (row.delayMs == 0) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return splash.isNull(); }, 5000));  // closed and deleted
        } else {
            EXPECT_TRUE(splash->isVisible());
            splash->close();
        }
    }
}

TEST(SplashForm, AClickClosesItAndTheVersionLineShows) {
    testing::UiApplication();
    SplashForm splash(Info(5), -1);
    splash.show();
    EXPECT_EQ(Control<QLabel>(splash, "LabelVersion").text(), "Version 1.2.3.4  |  ");
    EXPECT_EQ(splash.Edition(), TEdition::Service);
    testing::SaveScreenshot(splash, "settings-splash");
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace orvane
