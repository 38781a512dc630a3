// The widget application the form tests need, made once per test program. Tests run
// offscreen unless a display is asked for (QT_QPA_PLATFORM set by the caller).
#pragma once

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>

namespace orvane::testing {

inline QApplication& UiApplication() {
    static int argc = 1;
    static char name[] = "orvane_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

// Runs `action` on the next modal window that opens (a dialog's exec, a message box).
inline void OnNextModal(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start(10);
}

// With ORVANE_SCREENSHOTS_DIR set (scripts/screenshots runs the form tests under Xvfb so),
// saves the window as <dir>/<name>.png for the README; otherwise does nothing.
inline void SaveScreenshot(QWidget& window, const QString& name) {
    const QByteArray dir = qgetenv("ORVANE_SCREENSHOTS_DIR");
    if (dir.isEmpty())
        return;
    window.show();
    QApplication::processEvents();
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace orvane::testing
