// Ends an unattended run: saves a PNG of the main window once the device search has
// finished with communication running, the devices found are confirmed by their
// checksums, a project waiting to load has loaded and every active watch of the open
// project shows a good value, still at the moment of the picture (or when the time limit
// comes first: then the watches that were not good are named and the program ends with
// status 1), then ends the program; without a picture to take, ends it at the time limit.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace orvane {

class TMainForm;

class TReadyScreenshot : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;
    static constexpr int kSettleMs = 1'000;  // the status bar shows the confirmed devices
    static constexpr int kDefaultLimitSeconds = 60;

    // `file` empty: no picture, only the time limit (`limitSeconds` 0: none); with a file
    // and no limit, the limit is kDefaultLimitSeconds.
    TReadyScreenshot(TMainForm& form, QString file, int limitSeconds);

    // Search over, communication running, every device that answered confirmed.
    static bool Ready(TMainForm& form);
    static QString ShownProject(TMainForm& form);
    // The active watches whose status is not "good" (by reference).
    static QStringList WatchesNotGood(TMainForm& form);

    // Whether the run has ended and with which status. The end may come while a box's
    // loop runs before the program's own loop has started: the status still holds.
    bool Finished() const { return finished_; }
    int Status() const { return status_; }

private:
    bool AllShownGood() const;
    void Poll();
    void Save();
    int TimeLimitStatus();
    void Finish(int status);

    TMainForm& form_;
    QString file_;
    QTimer poll_;
    QTimer limit_;
    bool saved_ = false;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace orvane
