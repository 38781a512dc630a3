// "Format Painter Options": which parts of the pattern's look the painter carries. The
// options the pattern's type does not offer are disabled; the font's four parts are
// chosen in a pop-up under "+".
#pragma once

#include "editing/FormatPainter.h"

#include <QDialog>
#include <array>

class QAbstractButton;
class QAction;

namespace orvane {

class TFormatPainterOptionsForm : public QDialog {
    Q_OBJECT
public:
    TFormatPainterOptionsForm(const TPainterOptions& offered, QWidget* parent = nullptr);
    // The checked options (the font's parts as set in the pop-up).
    TPainterOptions Checked() const;

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(TPainterOption::Count);
    void AddCheck(TPainterOption option, const char* caption, const char* name);
    void AddFontPart(TPainterOption option, const char* caption, const char* name);

    std::array<QAbstractButton*, kCount> checks_{};
    std::array<QAction*, kCount> fontParts_{};
    class QMenu* fontMenu_ = nullptr;
    class QGridLayout* grid_ = nullptr;
    TPainterOptions offered_;
    int row_ = 0;
};

}  // namespace orvane
