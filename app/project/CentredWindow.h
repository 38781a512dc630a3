// Places a window in the middle of a monitor: the monitor of the active window (dialogs)
// or of a given window (the splash over the main window).
#pragma once

class QWidget;

namespace orvane {

// `anchor` names the window whose monitor is used; nullptr: the active window's, else
// the primary monitor.
void CentreOnMonitor(QWidget& window, const QWidget* anchor = nullptr);

}  // namespace orvane
