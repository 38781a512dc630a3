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
    master_ = AddRow(QStringLiteral("LabelMaster"), QStringLiteral("Current master"));
    received_ = AddRow(QStringLiteral("LabelReceived"), QStringLiteral("Received"));
    sent_ = AddRow(QStringLiteral("LabelSent"), QStringLiteral("Sent"));
    busTimeouts_ = AddRow(QStringLiteral("LabelBusTimeouts"), QStringLiteral("Bus timeouts"));
    frameTimeouts_ =
        AddRow(QStringLiteral("LabelFrameTimeouts"), QStringLiteral("Frame timeouts"));
    byteTimeouts_ = AddRow(QStringLiteral("LabelByteTimeouts"), QStringLiteral("Byte timeouts"));
    frameRetries_ = AddRow(QStringLiteral("LabelFrameRetries"), QStringLiteral("Frame retries"));
    busInits_ = AddRow(QStringLiteral("LabelBusInits"), QStringLiteral("Bus inits"));
    crcErrors_ = AddRow(QStringLiteral("LabelCrcErrors"), QStringLiteral("CRC errors"));
    queue_ = AddRow(QStringLiteral("LabelQueue"), QStringLiteral("Queue length"));
    destination_ = AddRow(QStringLiteral("LabelDestination"), QStringLiteral("Destination"));
    rxSpeed_ = AddRow(QStringLiteral("LabelRxSpeed"), QStringLiteral("Current RX speed"));
    txSpeed_ = AddRow(QStringLiteral("LabelTxSpeed"), QStringLiteral("Current TX speed"));
    totalSpeed_ = AddRow(QStringLiteral("LabelTotalSpeed"), QStringLiteral("Current total speed"));
    averageSpeed_ =
        AddRow(QStringLiteral("LabelAverageSpeed"), QStringLiteral("Average total speed"));
    requests_ =
        AddRow(QStringLiteral("LabelCacheRequests"), QStringLiteral("ksCache No of Requests"));
    framesPerSecond_ =
        AddRow(QStringLiteral("LabelFramesPerSecond"), QStringLiteral("Frames per Second"));
    refreshRate_ = AddRow(QStringLiteral("LabelRefreshRate"), QStringLiteral("Refresh rate"));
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
    title->setBuddy(value);
    static_cast<QFormLayout*>(layout())->addRow(title, value);
    return value;
}

QLabel* TMMPInfo::Value(const QString& caption) const {
    for (QLabel* title : findChildren<QLabel*>()) {
        if (title->text() == caption + QLatin1Char(':'))
            return qobject_cast<QLabel*>(title->buddy());
    }
    return nullptr;
}

void TMMPInfo::setMaster(int master) {
    activeMA_ = master;
}

void TMMPInfo::setDestination(int destination) {
    destination_->setText(DestinationText(destination));
    ++NoOfFramesPerSecond;
}

void TMMPInfo::ShowNews(const TBusStatisticsNews& news) {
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
    requests_->setStyleSheet(texts.RequestLoad == TRequestLoad::High
                                 ? QStringLiteral("color: red;")
                                 : QStringLiteral("color: black;"));
    framesPerSecond_->setText(texts.FramesPerSecond);
    refreshRate_->setText(texts.RefreshRate);
    NoOfFramesPerSecond = 0;
}

}  // namespace orvane
