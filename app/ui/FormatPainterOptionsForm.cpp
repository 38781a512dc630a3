/*
 * Builds the painter's options dialog: one check box per option down a grid column, and the font's
 * parts as checkable actions in the pop-up of the "+" button beside the Font row, each stored at
 * the option's index. An option not offered starts disabled and unchecked; Checked() gathers both
 * arrays and masks the result with the offered set.
 */
#include "ui/FormatPainterOptionsForm.h"

#include "lang/TranslateForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using O = TPainterOption;

namespace {

// Options index checks_ and fontParts_ directly; each array has TPainterOption::Count slots.
std::size_t Index(O option) {
    return static_cast<std::size_t>(option);
}

}  // namespace

TFormatPainterOptionsForm::TFormatPainterOptionsForm(const TPainterOptions& offered, QWidget* parent)
    : QDialog(parent), offered_(offered) {
    setObjectName(QStringLiteral("FormatPainterOptionsForm"));
    setWindowTitle(QStringLiteral("Format Painter Options"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    AddCheck(O::Format, "Format", "CheckBoxFormat");
    AddCheck(O::Font, "Font", "CheckBoxFont");
    auto* plus = new QToolButton(this);
    plus->setObjectName(QStringLiteral("ButtonFontOptions"));
    plus->setText(QStringLiteral("+"));
    plus->setPopupMode(QToolButton::InstantPopup);
    plus->setEnabled(Has(offered, O::Font));
    fontMenu_ = new QMenu(plus);
    fontMenu_->setObjectName(QStringLiteral("PopupMenuFont"));
    plus->setMenu(fontMenu_);
    // row_ - 1 is the Font check's row, because AddCheck advanced row_ after placing it, so the
    // button must be added right after Font.
    grid_->addWidget(plus, row_ - 1, 1);
    // The font menu must exist before AddFontPart, which adds its actions to it.
    AddFontPart(O::FontName, "Name", "MenuFontName");
    AddFontPart(O::FontSize, "Size", "MenuFontSize");
    AddFontPart(O::FontStyle, "Style", "MenuFontStyle");
    AddFontPart(O::FontColor, "Color", "MenuFontColor");
    AddCheck(O::Alignment, "Alignment", "CheckBoxAlignment");
    AddCheck(O::Size, "Size", "CheckBoxSize");
    AddCheck(O::ChartAxis, "Chart Axis", "CheckBoxChartAxis");
    AddCheck(O::Line, "Line", "CheckBoxLine");
    AddCheck(O::Shadow, "Shadow", "CheckBoxShadow");
    AddCheck(O::Brush, "Brush", "CheckBoxBrush");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    TranslateForm(*this);
}

void TFormatPainterOptionsForm::AddCheck(O option, const char* caption, const char* name) {
    auto* check = new QCheckBox(QString::fromLatin1(caption), this);
    check->setObjectName(QString::fromLatin1(name));
    const bool offered = Has(offered_, option);
    check->setEnabled(offered);
    // Offered options start checked; the rest stay unchecked and cannot be turned on.
    check->setChecked(offered);
    checks_[Index(option)] = check;
    grid_->addWidget(check, row_++, 0);
}

void TFormatPainterOptionsForm::AddFontPart(O option, const char* caption, const char* name) {
    QAction* part = fontMenu_->addAction(QString::fromLatin1(caption));
    part->setObjectName(QString::fromLatin1(name));
    part->setCheckable(true);
    part->setChecked(Has(offered_, option));
    part->setEnabled(Has(offered_, option));
    fontParts_[Index(option)] = part;
}

TPainterOptions TFormatPainterOptionsForm::Checked() const {
    TPainterOptions checked;
    for (std::size_t i = 0; i < kCount; ++i) {
        // A slot with neither a check nor a font part counts as off, and the offered mask keeps
        // any option that was not offered out of the result.
        const bool on = (checks_[i] && checks_[i]->isChecked()) || (fontParts_[i] && fontParts_[i]->isChecked());
        checked.set(i, on && offered_.test(i));
    }
    return checked;
}

}  // namespace orvane
