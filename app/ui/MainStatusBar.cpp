/*
 * Builds the status bar's six fixed-width, sunken label panels and its permanent activity
 * indicator. ShowSessionPanels fills panels 0, 1, 3 and 4 from a session's texts. Mouse releases
 * and double clicks on any panel are reported as that panel's index through PanelClicked. Panel
 * 0's tooltip falls back to the bar's stored hint whenever the session gives none.
 */
#include "ui/MainStatusBar.h"

#include <QEvent>

namespace orvane {

namespace {

// Starting texts in panel order, matched by index with kPanelWidths; the last two panels start
// empty.
const std::array<QString, TMainStatusBar::kPanelCount> kInitialTexts{QStringLiteral("Com status"),
                                                                     QStringLiteral("Checksums"),
                                                                     QStringLiteral("No log file"),
                                                                     QStringLiteral("-"),
                                                                     QString(),
                                                                     QString()};

}  // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* panel = new QLabel(kInitialTexts.at(static_cast<std::size_t>(i)), this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFixedWidth(kPanelWidths.at(static_cast<std::size_t>(i)));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The bar filters each label's events, which is how eventFilter sees clicks on panels that
        // have no click signal of their own.
        panel->installEventFilter(this);
        addWidget(panel);
        panels_.at(static_cast<std::size_t>(i)) = panel;
    }
    indicator_ = new TStatusIndicatorWidget(this);
    addPermanentWidget(indicator_);
}

void TMainStatusBar::ShowSessionPanels(const TStatusPanels& panels) {
    Panel(0).setText(panels.Panel0);
    // An empty session hint falls back to the stored bar hint, so panel 0 keeps a tooltip.
    Panel(0).setToolTip(panels.Panel0Hint.isEmpty() ? HintAsToolTip(hint_) : panels.Panel0Hint);
    Panel(1).setText(panels.Panel1);
    if (panels.Panel3)
        Panel(3).setText(*panels.Panel3);
    Panel(4).setText(panels.Panel4);
}

void TMainStatusBar::SetHint(const QString& hint) {
    hint_ = hint;
    // hint_ is kept so that later ShowSessionPanels calls can reuse it for panel 0.
    setToolTip(HintAsToolTip(hint));
}

bool TMainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < kPanelCount; ++i) {
            if (watched == panels_.at(static_cast<std::size_t>(i)))
                emit PanelClicked(i);
        }
    }
    // Emitting does not end the event here; the base class decides whether it goes on to the
    // label.
    return QStatusBar::eventFilter(watched, event);
}

}  // namespace orvane
