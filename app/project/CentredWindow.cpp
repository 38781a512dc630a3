/*
 * Centres a window on the available area of the anchor's monitor, falling back to the active
 * window's monitor, then the primary one.
 */
#include "project/CentredWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orvane {

void CentreOnMonitor(QWidget& window, const QWidget* anchor) {
    if (!anchor)
        anchor = QApplication::activeWindow();
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window is sized first, so the frame being centred has its final size.
    window.adjustSize();
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace orvane
