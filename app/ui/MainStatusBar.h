// The main window's status bar: six panels ("Com status", "Checksums", "No log file",
// "-", and two empty ones) with their own hints, the activity indicator at the right end,
// and clicks on the panels passed on by number.
#pragma once

#include "bus/StatusBarTexts.h"
#include "ui/StatusIndicatorWidget.h"

#include <QLabel>
#include <QStatusBar>
#include <array>

namespace orvane {

class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 6;
    static constexpr std::array<int, kPanelCount> kPanelWidths{250, 100, 300, 250, 150, 50};

    explicit TMainStatusBar(QWidget* parent = nullptr);

    QLabel& Panel(int index) { return *panels_.at(static_cast<std::size_t>(index)); }
    TStatusIndicatorWidget& Indicator() { return *indicator_; }
    // The session's panels (0, 1, 3, 4) and panel 0's hint.
    void ShowSessionPanels(const TStatusPanels& panels);
    // The bar's hint (the indicator's, or "communication stopped").
    void SetHint(const QString& hint);
    const QString& Hint() const { return hint_; }

signals:
    void PanelClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, kPanelCount> panels_{};
    TStatusIndicatorWidget* indicator_ = nullptr;
    QString hint_;
};

}  // namespace orvane
