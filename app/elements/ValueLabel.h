// The value watch's text: one plain text drawn exactly as a plain-text QLabel draws it, but
// sized by TTextMeasure and without the label's relayout, geometry requests and repolish on
// every new text.
#pragma once

#include "elements/TextMeasure.h"

#include <QWidget>

namespace orvane {

class TValueLabel : public QWidget {
public:
    explicit TValueLabel(QWidget* parent);

    const QString& text() const { return text_; }
    Qt::Alignment alignment() const { return alignment_; }
    // Takes the text's size and shows it; repaints only when the text or alignment changed.
    void SetText(const QString& text, Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TTextMeasure measure_;
};

}  // namespace orvane
