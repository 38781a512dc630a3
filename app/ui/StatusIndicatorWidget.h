// The activity indicator at the right end of the main window's status bar: draws the
// indicator model (lamps, background, grey frame) and shows its hint as tooltip.
#pragma once

#include "bus/StatusIndicator.h"

#include <QWidget>

namespace orvane {

class TStatusIndicatorWidget : public QWidget {
    Q_OBJECT
public:
    explicit TStatusIndicatorWidget(QWidget* parent = nullptr);

    void Show(const TStatusIndicatorView& view);
    const TStatusIndicatorView& View() const { return view_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TStatusIndicatorView view_;
};

// "\r"-separated hint lines as a tooltip text.
QString HintAsToolTip(const QString& hint);

}  // namespace orvane
