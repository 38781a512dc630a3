// The splash window: the edition picture, the version line and the maker's web site. At
// start it closes itself after the splash time (at once when asked, see
// SplashCloseDelayMs); a click closes it. The About command shows the same window until
// it is clicked.
#pragma once

#include "project/StartUpSplash.h"

#include <QWidget>

class QTimer;

namespace orvane {

struct TSplashInfo {
    QString ProgramVersion;  // four numbers joined by points
    QString ProgramFile;     // chooses the edition picture
    int SplashTime = 2;      // seconds
    bool EditorMode = false;
    QString SystemUserName;
};

class SplashForm : public QWidget {
    Q_OBJECT

public:
    // `closeDelayMs` < 0: stays until clicked.
    SplashForm(const TSplashInfo& info, int closeDelayMs, QWidget* parent = nullptr);

    // At start, over the main window: shown at once, deletes itself when it closes.
    static SplashForm* ShowAtStart(const TSplashInfo& info, QWidget* mainWindow);
    // "About": shown until clicked.
    static void Execute(const TSplashInfo& info, QWidget* parent = nullptr);

    TEdition Edition() const { return edition_; }
    // The time the window stays, -1 when it stays until clicked.
    int CloseDelayMs() const { return closeDelayMs_; }

signals:
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TEdition edition_;
    int closeDelayMs_;
};

}  // namespace orvane
