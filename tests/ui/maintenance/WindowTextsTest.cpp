// The maintenance windows and the format painter's options speak the language file: each
// text they show has its key in the window's section of the shipped English file.
#include "SessionFixture.h"
#include "UiApplication.h"
#include "editing/FormatPainter.h"
#include "ui/lang/WindowTexts.h"
#include "maintenance/BoilerMatrixForm.h"
#include "maintenance/ErrorLogForm.h"
#include "maintenance/HistoryForm.h"
#include "maintenance/MemoryReadoutForm.h"
#include "maintenance/TestModeForm.h"
#include "ui/FormatPainterOptionsForm.h"
#include "watches/WatchTypes.h"

namespace orvane::testing {
namespace {

class WindowTextsTest : public SessionTest {
protected:
    // Builds the application before any window in the test is created.
    WindowTextsTest() { UiApplication(); }
};

TEST_F(WindowTextsTest, EveryTextHasItsKeyInTheEnglishFile) {
    THistorySettings history{2, {}};
    TMatrixList matrix;
    TDeviceTable devices;
    const auto save = [](const QString&) {};
    // Each window is owned here and is destroyed when the test ends.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<TFormMemoryReadoutGui>(*session, QStringLiteral("/nonexistent")));
    windows.push_back(std::make_unique<THistoryForm>(history, save));
    windows.push_back(std::make_unique<TBoilerMatrixForm>(matrix, devices, save, QString()));
    windows.push_back(std::make_unique<TErrorLog>());
    windows.push_back(std::make_unique<TTestModeForm>(TTestModeLink{}));
    // The options form gets the options offered for a shape watch.
    windows.push_back(std::make_unique<TFormatPainterOptionsForm>(OfferedPainterOptions(WatchType::Shape)));
    for (const auto& window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The object name names the section of the language file being checked, so an empty one
        // fails at once.
        ASSERT_FALSE(window->objectName().isEmpty());
        const QStringList problems = WindowTextProblems(*window);
        // A failure message starts with the section name in brackets, followed by one problem per
        // line.
        EXPECT_TRUE(problems.isEmpty()) << ("[" + window->objectName() + "]\n" + problems.join('\n')).toStdString();
    }
}

}  // namespace
}  // namespace orvane::testing
