/*
 * Builds and refreshes the MMP statistics tool window. The constructor creates one caption and
 * value label pair per table row and starts a timer that calls Refresh. Refresh reads the
 * library's counters and queue length, turns them into texts with MMPInfoTexts, then resets the
 * frame count. Between refreshes, setMaster, setDestination and ShowNews feed the master and the
 * frame count that Refresh uses. setCurrentSpeed writes the speed rows directly.
 */
#include "bus/MMPInfoForm.h"

#include "bus/BusSession.h"
#include "bus/MMPInfoTexts.h"

#include <QFormLayout>
#include <QLabel>
#include <QTimer>

namespace orvane {

TMMPInfo::TMMPInfo(TBusSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("MMPInfo"));
    setWindowTitle(QStringLiteral("MMP statistics"));
    auto* layout = new QFormLayout(this);
    layout->setLabelAlignment(Qt::AlignRight);
    // Each row names the member label it fills, and the form shows the rows top to bottom in table
    // order.
    struct TRow {
        QLabel* TMMPInfo::*label;
        const char* name;
        const char* caption;
    };
    static const TRow rows[] = {
        {&TMMPInfo::master_, "LabelMaster", "Current master"},
        {&TMMPInfo::received_, "LabelReceived", "Received"},
        {&TMMPInfo::sent_, "LabelSent", "Sent"},
        {&TMMPInfo::busTimeouts_, "LabelBusTimeouts", "Bus timeouts"},
        {&TMMPInfo::frameTimeouts_, "LabelFrameTimeouts", "Frame timeouts"},
        {&TMMPInfo::byteTimeouts_, "LabelByteTimeouts", "Byte timeouts"},
        {&TMMPInfo::frameRetries_, "LabelFrameRetries", "Frame retries"},
        {&TMMPInfo::busInits_, "LabelBusInits", "Bus inits"},
        {&TMMPInfo::crcErrors_, "LabelCrcErrors", "CRC errors"},
        {&TMMPInfo::queue_, "LabelQueue", "Queue length"},
        {&TMMPInfo::destination_, "LabelDestination", "Destination"},
        {&TMMPInfo::rxSpeed_, "LabelRxSpeed", "Current RX speed"},
        {&TMMPInfo::txSpeed_, "LabelTxSpeed", "Current TX speed"},
        {&TMMPInfo::totalSpeed_, "LabelTotalSpeed", "Current total speed"},
        {&TMMPInfo::averageSpeed_, "LabelAverageSpeed", "Average total speed"},
        {&TMMPInfo::requests_, "LabelCacheRequests", "ksCache No of Requests"},
        {&TMMPInfo::framesPerSecond_, "LabelFramesPerSecond", "Frames per Second"},
        {&TMMPInfo::refreshRate_, "LabelRefreshRate", "Refresh rate"},
    };
    // Every listed label pointer is set here, before the timer starts and before Refresh can use
    // those pointers.
    for (const TRow& row : rows)
        this->*row.label =
            AddRow(QString::fromLatin1(row.name), QString::fromLatin1(row.caption));
    timer_->setObjectName(QStringLiteral("StatisticsUpdateTimer"));
    connect(timer_, &QTimer::timeout, this, &TMMPInfo::Refresh);
    timer_->start(kUpdateIntervalMs);
}

QLabel* TMMPInfo::AddRow(const QString& name, const QString& caption) {
    auto* value = new QLabel(this);
    value->setObjectName(name);
    value->setMinimumWidth(200);
    auto* title = new QLabel(caption + QLatin1Char(':'), this);
    title->setObjectName(name + QStringLiteral("Caption"));
    // The buddy ties each caption to its value label, and Value relies on that link to find a
    // value by its caption.
    title->setBuddy(value);
    static_cast<QFormLayout*>(layout())->addRow(title, value);
    return value;
}

// Looks a value up by its caption plus a colon; for example, Value("Sent") finds the label
// captioned "Sent:". Returns nullptr when no caption matches.
QLabel* TMMPInfo::Value(const QString& caption) const {
    for (QLabel* title : findChildren<QLabel*>()) {
        if (title->text() == caption + QLatin1Char(':'))
            return qobject_cast<QLabel*>(title->buddy());
    }
    return nullptr;
}

void TMMPInfo::setMaster(int master) {
    // The master is only stored here and reaches the window at the next Refresh.
    activeMA_ = master;
}

void TMMPInfo::setDestination(int destination) {
    destination_->setText(DestinationText(destination));
    // Each destination report adds one frame to the count that Refresh shows.
    ++NoOfFramesPerSecond;
}

void TMMPInfo::ShowNews(const TBusStatisticsNews& news) {
    // A negative master or destination leaves that value unchanged, while DestinationFrames is
    // added in any case.
    if (news.Master >= 0)
        setMaster(news.Master);
    if (news.Destination >= 0)
        destination_->setText(DestinationText(news.Destination));
    NoOfFramesPerSecond += news.DestinationFrames;
}

void TMMPInfo::setCurrentSpeed(const TStatisticsSpeeds& speeds) {
    rxSpeed_->setText(speeds.Rx);
    txSpeed_->setText(speeds.Tx);
    totalSpeed_->setText(speeds.Total);
    averageSpeed_->setText(speeds.Average);
}

void TMMPInfo::Refresh() {
    // The counters start zeroed before the library fills them.
    PhcStatistics counters{};
    TBusLibrary& library = session_.Library();
    library.phcStatistics(&counters);
    const TMMPInfoTexts texts =
        MMPInfoTexts(counters, library.phcItemsInQueue(), activeMA_, NoOfFramesPerSecond);
    master_->setText(texts.Master);
    received_->setText(texts.Received);
    sent_->setText(texts.Sent);
    busTimeouts_->setText(texts.BusTimeouts);
    frameTimeouts_->setText(texts.FrameTimeouts);
    byteTimeouts_->setText(texts.ByteTimeouts);
    frameRetries_->setText(texts.FrameRetries);
    busInits_->setText(texts.BusInits);
    crcErrors_->setText(texts.CrcErrors);
    queue_->setText(texts.QueueLength);
    requests_->setText(texts.CacheRequests);
    requests_->setToolTip(texts.CacheRequestsHint);
    // The request count turns red only when its load is High, and is black otherwise.
    requests_->setStyleSheet(texts.RequestLoad == TRequestLoad::High
                                 ? QStringLiteral("color: red;")
                                 : QStringLiteral("color: black;"));
    framesPerSecond_->setText(texts.FramesPerSecond);
    refreshRate_->setText(texts.RefreshRate);
    // Resetting the count here means each Refresh sees only the frames counted since the previous
    // one.
    NoOfFramesPerSecond = 0;
}

}  // namespace orvane
