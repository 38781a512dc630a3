#include "ui/ReadyScreenshot.h"

#include "polling/WatchStatus.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace orvane {

TReadyScreenshot::TReadyScreenshot(TMainForm& form, QString file, int limitSeconds)
    : QObject(&form), form_(form), file_(std::move(file)) {
    if (!file_.isEmpty() && limitSeconds == 0)
        limitSeconds = kDefaultLimitSeconds;
    if (!file_.isEmpty()) {
        connect(&poll_, &QTimer::timeout, this, &TReadyScreenshot::Poll);
        poll_.start(kPollMs);
    }
    if (limitSeconds > 0) {
        limit_.setSingleShot(true);
        connect(&limit_, &QTimer::timeout, this, [this] { Finish(TimeLimitStatus()); });
        limit_.start(limitSeconds * 1000);
    }
}

bool TReadyScreenshot::Ready(TMainForm& form) {
    TBusSession& session = form.Session();
    if (form.SearchForm().Search().searching || !session.Comm().Connected)
        return false;
    const TDeviceTable& devices = session.Data().DeviceList;
    bool anyConfirmed = false;
    for (int address = 0; address < ksBusAddrInternal; ++address) {
        if (devices[address].DeviceName.isEmpty() ||
            session.Library().phcDeviceChecksum(static_cast<std::uint32_t>(address)) == 0)
            continue;
        if (!devices[address].ChecksumChecked)
            return false;
        anyConfirmed = true;
    }
    return anyConfirmed;
}

QStringList TReadyScreenshot::WatchesNotGood(TMainForm& form) {
    QStringList references;
    for (const TWatchModel* watch : form.ActiveElements())
        if (watch->Status != WatchStatus::Good)
            references << QStringLiteral("%1 (%2)").arg(watch->DataRecord.Reference, watch->Status);
    return references;
}

// "project Demo, 14 watches", or "no project".
QString TReadyScreenshot::ShownProject(TMainForm& form) {
    const QString file = form.Projects().ProjectFile;
    if (file.isEmpty())
        return QStringLiteral("no project");
    return QStringLiteral("project %1, %2 watches")
        .arg(QFileInfo(file).completeBaseName())
        .arg(form.ActiveElements().size());
}

bool TReadyScreenshot::AllShownGood() const {
    return Ready(form_) && !form_.LoadProjectTimer().isActive() && WatchesNotGood(form_).isEmpty();
}

// The picture is taken once everything has stayed good while the status bar settles. A
// watch that lost its value meanwhile (written by the clock synchronisation, or the cache
// cleared when a device's PC-address label is first seen) sends the run back to waiting.
void TReadyScreenshot::Poll() {
    if (!AllShownGood())
        return;
    poll_.stop();
    QTimer::singleShot(kSettleMs, this, [this] {
        if (AllShownGood()) {
            Finish(0);
            return;
        }
        poll_.start(kPollMs);
    });
}

// Without a picture the time limit is the planned end; with one, the picture was
// taken before everything was ready.
int TReadyScreenshot::TimeLimitStatus() {
    if (file_.isEmpty())
        return 0;
    if (!Ready(form_)) {
        std::fprintf(stderr, "orvane: the devices were not confirmed in time\n");
        return 1;
    }
    const QStringList notGood = WatchesNotGood(form_);
    if (notGood.isEmpty())
        return 0;
    std::fprintf(stderr, "orvane: watches without a good value: %s\n", qPrintable(notGood.join(", ")));
    return 1;
}

void TReadyScreenshot::Finish(int status) {
    if (finished_)
        return;
    finished_ = true;
    status_ = status;
    poll_.stop();
    limit_.stop();
    Save();
    QApplication::exit(status);  // also ends a box's loop that is still open
}

void TReadyScreenshot::Save() {
    if (saved_ || file_.isEmpty())
        return;
    saved_ = true;
    QDir().mkpath(QFileInfo(file_).absolutePath());
    if (form_.grab().save(file_))
        std::printf("orvane: screenshot %s (%s)\n", qPrintable(QFileInfo(file_).absoluteFilePath()),
                    qPrintable(ShownProject(form_)));
    else
        std::fprintf(stderr, "orvane: cannot save the screenshot %s\n", qPrintable(file_));
    std::fflush(stdout);
}

}  // namespace orvane
