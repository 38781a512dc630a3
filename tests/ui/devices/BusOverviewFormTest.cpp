/*
 * Tests the bus overview window on the demo bus fixture, with a fake source that names the token
 * holder. Each row shows a station's address, marked [T] for the token holder, its name, and its
 * checksum or version. The list-file column is only shown in editor mode. The window grows as
 * stations appear, refreshes on a one-second timer while shown, and hides on a click.
 */
#include "DemoDevices.h"
#include "UiApplication.h"
#include "devices/BusOverviewForm.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace orvane {
namespace {

class BusOverviewFormTest : public test::TDemoBusTest {
protected:
    static QStringList Column(QTableWidget& list, int column) {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row) texts << list.item(row, column)->text();
        return texts;
    }

    test::TFakeBusOverviewSource source{host};
};

TEST_F(BusOverviewFormTest, RowsMarkTheTokenStrangersAndSilentDevices) {
    // Station 5 is listed but never heard, and station 7 is heard but not listed; source.token
    // marks station 1 as the token holder.
    host.DeviceList()[5].DeviceName = QStringLiteral("Demo pump");  // listed, silent
    host.Checksums[7] = 0x12345678;                                 // on the bus, unlisted
    source.token = 1;
    std::unique_ptr<TBusOverviewForm> window(TBusOverviewForm::CreateWindow(host, source, nullptr));
    window->ToggleAt(QPoint(40, 600));
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);

    QTableWidget& list = window->List();
    // Rows run by address; checksums show as two groups of four hex digits, the silent station has
    // none, and station 14 shows a version instead.
    EXPECT_EQ(Column(list, 0), (QStringList{"1[T]", "5", "7", "14", "100"}));
    EXPECT_EQ(Column(list, 1), (QStringList{"Demo boiler", "Demo pump", "(auto discovered device)",
                                            "This PC", "Demo room unit"}));
    EXPECT_EQ(Column(list, 2), (QStringList{"5E1A 3C4D", "", "1234 5678", "1.0.0", "7C2E 91B5"}));
    EXPECT_EQ(list.horizontalHeaderItem(3)->text(), "Listfile");
    for (int row = 0; row < list.rowCount(); ++row) {
        // Only the unlisted station's name is italic, and only the silent listed station's address
        // is red.
        EXPECT_EQ(list.item(row, 1)->font().italic(), row == 2) << row;
        EXPECT_EQ(list.item(row, 0)->background().color() == QColor(Qt::red), row == 1) << row;
    }
    EXPECT_EQ(list.columnWidth(3), 0);  // the paths only in editor mode
    testing::SaveScreenshot(*window, QStringLiteral("devices-overview"));

    host.Editor = true;
    window->Refresh();
    EXPECT_GT(list.columnWidth(3), 0);
    testing::SaveScreenshot(*window, QStringLiteral("devices-overview-editor"));

    // Refresh resizes the window to its rows, so a sixth row makes it taller.
    const int fiveRows = window->height();
    host.Checksums[9] = 0x0BADF00D;  // a station appears
    window->Refresh();
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_GT(window->height(), fiveRows);
}

TEST_F(BusOverviewFormTest, TheTimerRefreshesWhileShownAndAClickCloses) {
    QWidget chart;  // embedded, as the chart window does
    auto* layout = new QVBoxLayout(&chart);
    auto* overview = new TBusOverviewForm(host, source, &chart);
    layout->addWidget(overview);
    layout->addStretch();
    chart.resize(500, 300);
    chart.show();
    QTimer& timer = overview->RefreshTimer();
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(timer.isActive());
    QTableWidget& list = overview->List();
    EXPECT_EQ(Column(list, 0), (QStringList{"1", "14", "100"}));

    source.token = 100;  // the next tick shows it
    // qWaitFor spins the real event loop for up to 5 s, until the timer's next refresh shows the
    // new token holder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.item(2, 0)->text() == "100[T]"; }, 5000));

    // A click in the list hides the embedded overview and stops its timer while the parent window
    // stays shown.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(overview->isVisible());
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(chart.isVisible());
}

}  // namespace
}  // namespace orvane
