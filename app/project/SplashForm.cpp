/*
 * Builds and paints the splash window. The constructor lays the version and web-site labels along
 * the bottom and, for a non-negative delay, schedules a close. paintEvent draws the edition's
 * gradient, the mark and the title text. ShowAtStart makes a self-deleting window with the delay
 * from SplashCloseDelayMs, while Execute shows a stack instance and runs a local event loop until
 * Closed is emitted. Both the timer and a click end in closeEvent, which emits Closed.
 */
#include "project/SplashForm.h"

#include "project/CentredWindow.h"
#include "project/StartUp.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

struct TEditionLook {
    QColor Top;
    QColor Bottom;
};

// Service leaves the switch, and so does any value it does not list, and both get the last colour
// pair.
TEditionLook LookOf(TEdition edition) {
    switch (edition) {
        case TEdition::Engineering:
            return {QColor(0x1E, 0x5B, 0x3A), QColor(0x0B, 0x24, 0x17)};
        case TEdition::Factory:
            return {QColor(0x6B, 0x4A, 0x12), QColor(0x2A, 0x1C, 0x06)};
        case TEdition::Service:
            break;
    }
    return {QColor(0x1C, 0x4E, 0x8A), QColor(0x0A, 0x1D, 0x36)};
}

// The maker's mark: a flame over a burner bar.
void PaintMark(QPainter& painter, const QRectF& box) {
    // Two cubic curves run from the top point down the right side to a tip at 82% of the height
    // and back up the left side, closing the flame; the bar fills the bottom 12%. For paintEvent's
    // 72×96 box at y 40, the tip lies at y 118.72 and the bar starts at y 124.48.
    QPainterPath flame;
    const qreal w = box.width();
    const qreal h = box.height();
    flame.moveTo(box.left() + w * 0.5, box.top());
    flame.cubicTo(box.left() + w * 1.05, box.top() + h * 0.45, box.left() + w * 0.95,
                  box.top() + h * 0.8, box.left() + w * 0.5, box.top() + h * 0.82);
    flame.cubicTo(box.left() + w * 0.05, box.top() + h * 0.8, box.left() - w * 0.05,
                  box.top() + h * 0.45, box.left() + w * 0.5, box.top());
    QLinearGradient fire(box.topLeft(), box.bottomLeft());
    fire.setColorAt(0, QColor(0xFF, 0xD5, 0x4F));
    fire.setColorAt(1, QColor(0xF0, 0x5A, 0x28));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fire);
    painter.drawPath(flame);
    painter.setBrush(QColor(0xE8, 0xEE, 0xF4));
    painter.drawRoundedRect(QRectF(box.left(), box.top() + h * 0.88, w, h * 0.12), 3, 3);
}

QLabel* MakeLabel(const QString& text, QWidget* parent, const char* name) {
    // The form becomes the label's parent, so it owns and deletes the label.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: #E8EEF4;"));
    return label;
}

}  // namespace

SplashForm::SplashForm(const TSplashInfo& info, int closeDelayMs, QWidget* parent)
    // A frameless tool window on top rather than Qt's splash-screen type: Qt runs the
    // pending events while such a window is shown before the event loop, and the project
    // opening queued at start then ran inside this window's show, and could close and
    // delete it there.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      edition_(EditionOf(info.ProgramFile)),
      closeDelayMs_(closeDelayMs) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(480, 280);

    auto* version = MakeLabel(SplashVersionText(info.ProgramVersion), this, "LabelVersion");
    // The same site string serves as both target and visible text; setOpenExternalLinks makes a
    // click open it in the browser instead of only emitting linkActivated.
    auto* site = MakeLabel(
        QStringLiteral("<a style=\"color:#9CC9FF\" href=\"%1\">%1</a>").arg(kMakersWebSite), this,
        "LabelWebSite");
    site->setOpenExternalLinks(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(version);
    bottom->addWidget(site);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 14);
    layout->addStretch();
    layout->addLayout(bottom);

    // A negative delay, as Execute passes, sets no timer; the timer has this window as context, so
    // it does not fire once the window is destroyed.
    if (closeDelayMs_ >= 0)
        QTimer::singleShot(closeDelayMs_, this, &QWidget::close);
}

SplashForm* SplashForm::ShowAtStart(const TSplashInfo& info, QWidget* mainWindow) {
    auto* splash = new SplashForm(
        info, SplashCloseDelayMs(info.SplashTime, info.EditorMode, info.SystemUserName));
    // The window deletes itself on close, so the returned pointer is dangling once the timer or a
    // click has closed it.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    CentreOnMonitor(*splash, mainWindow);
    splash->show();
    return splash;
}

void SplashForm::Execute(const TSplashInfo& info, QWidget* parent) {
    // With -1 only a click closes it; without WA_DeleteOnClose the close merely hides it, so the
    // stack object outlives the loop that quits on Closed.
    SplashForm splash(info, -1);
    splash.setWindowModality(Qt::ApplicationModal);
    CentreOnMonitor(splash, parent);
    QEventLoop loop;
    connect(&splash, &SplashForm::Closed, &loop, &QEventLoop::quit);
    splash.show();
    loop.exec();
}

void SplashForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TEditionLook look = LookOf(edition_);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, look.Top);
    background.setColorAt(1, look.Bottom);
    painter.fillRect(rect(), background);
    PaintMark(painter, QRectF(32, 40, 72, 96));

    painter.setPen(QColor(0xE8, 0xEE, 0xF4));
    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    // The text starts at x 128, clear of the mark's box, which ends at 32 + 72 = 104.
    painter.drawText(QRectF(128, 44, width() - 150, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Korvel Orvane"));
    QFont subtitle = font();
    subtitle.setPointSize(13);
    painter.setFont(subtitle);
    painter.drawText(QRectF(130, 96, width() - 150, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     EditionName(edition_));
    painter.setPen(QColor(0xFF, 0xFF, 0xFF, 60));
    // The faint separator runs 52 pixels above the bottom edge, over the row of labels.
    painter.drawLine(QPointF(24, height() - 52), QPointF(width() - 24, height() - 52));
}

void SplashForm::mousePressEvent(QMouseEvent* event) {
    // Any mouse press closes the window and is accepted, so it goes no further.
    event->accept();
    close();
}

void SplashForm::closeEvent(QCloseEvent* event) {
    // Closed goes out before the base handler, and Execute's loop waits for this signal.
    emit Closed();
    QWidget::closeEvent(event);
}

}  // namespace orvane
