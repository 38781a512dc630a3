// The bus overview "Device List": which devices are on the bus, with their checksums and
// list files. A small frameless window above the main window's status bar, or a widget
// embedded in another window (the chart). Refreshed when shown, every second while
// shown, and when a device is found or lost; a click into it closes it.
#pragma once

#include "devices/BusOverview.h"
#include "devices/DeviceListHost.h"

#include <QWidget>

class QTableWidget;
class QTimer;

namespace orvane {

class TBusOverviewForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 1000;

    // Embedded in `parent`; use CreateWindow for the window of its own.
    TBusOverviewForm(TDeviceListHost& host, TBusOverviewSource& source, QWidget* parent = nullptr);

    // The small window without frame decoration the main window toggles.
    static TBusOverviewForm* CreateWindow(TDeviceListHost& host, TBusOverviewSource& source,
                                          QWidget* parent);
    // "Show/Hide Device list": shows the window with its lower left corner at `bottomLeft`
    // (global coordinates, the top of the status bar), or hides it.
    void ToggleAt(const QPoint& bottomLeft);

    // Fills the rows anew; the session calls it when a device is found or lost.
    void Refresh();

    QTableWidget& List() { return *list_; }
    QTimer& RefreshTimer() { return *timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows(const TBusOverview& overview);
    void FitColumns(bool showListFileColumn);
    void FitHeight();

    TDeviceListHost& host_;
    TBusOverviewSource& source_;
    QTableWidget* list_;
    QTimer* timer_;
};

}  // namespace orvane
