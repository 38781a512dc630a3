/*
 * Edits the SamplePen copy through a colour swatch, a style list and a width spin box, and draws a
 * preview as they change. showEvent loads the controls from SamplePen each time the dialog opens.
 * accept writes back only what the user set: the colour always, the style when an entry is
 * selected, and the width when the spin box was changed. The swatch and the preview are plain
 * widgets whose clicks and painting are handled in eventFilter.
 */
#include "ui/PenDialogForm.h"

#include "elements/ElementLook.h"
#include "project/ColorNames.h"
#include "ui/ColorDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace orvane {

namespace {

constexpr int kMinimumPenWidth = 1;
constexpr int kMaximumPenWidth = 10;

// The list index is the stored style number, so SamplePen.Style selects the entry at that index
// and the order must not change.
const char* const kPenStyleNames[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot"};

}  // namespace

std::vector<int> PenExampleLines(int areaWidth, int penWidth) {
    std::vector<int> lines;
    // One-pixel lines stacked leftwards from the middle: an area 120 wide with width 3 gives lines
    // at 60, 59 and 58.
    const int middle = static_cast<int>(std::lround(areaWidth / 2.0));
    for (int i = 0; i < penWidth; ++i)
        lines.push_back(middle - i);
    return lines;
}

TPenDialogForm::TPenDialogForm(QWidget* parent) : QDialog(parent), chooseColor_(ChooseSystemColor) {
    setObjectName(QStringLiteral("PenDialogForm"));
    setWindowTitle(QStringLiteral("Pen settings"));
    Panel1_ = new QWidget(this);
    Panel1_->setObjectName(QStringLiteral("Panel1"));
    Panel1_->setFixedSize(65, 21);
    Panel1_->setCursor(Qt::PointingHandCursor);
    Panel1_->installEventFilter(this);
    ComboBoxPenStyle_ = new QComboBox(this);
    ComboBoxPenStyle_->setObjectName(QStringLiteral("ComboBoxPenStyle"));
    for (const char* name : kPenStyleNames)
        ComboBoxPenStyle_->addItem(QString::fromLatin1(name));
    SpinEditPenWidth_ = new QSpinBox(this);
    SpinEditPenWidth_->setObjectName(QStringLiteral("SpinEditPenWidth"));
    SpinEditPenWidth_->setRange(kMinimumPenWidth, kMaximumPenWidth);

    GroupBoxExample_ = new QGroupBox(QStringLiteral("Example"), this);
    GroupBoxExample_->setObjectName(QStringLiteral("GroupBoxExample"));
    PaintBoxExample_ = new QWidget(GroupBoxExample_);
    PaintBoxExample_->setObjectName(QStringLiteral("PaintBoxExample"));
    PaintBoxExample_->setMinimumSize(120, 40);
    PaintBoxExample_->installEventFilter(this);
    (new QVBoxLayout(GroupBoxExample_))->addWidget(PaintBoxExample_);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Color :"), Panel1_);
    fields->addRow(QStringLiteral("Style :"), ComboBoxPenStyle_);
    fields->addRow(QStringLiteral("Width :"), SpinEditPenWidth_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TPenDialogForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ComboBoxPenStyle_, &QComboBox::currentIndexChanged, PaintBoxExample_, qOverload<>(&QWidget::update));
    connect(SpinEditPenWidth_, &QSpinBox::valueChanged, this, [this] {
        // Any change sets the flag, including the setValue in showEvent, which is why showEvent
        // clears it afterwards.
        widthChanged_ = true;
        PaintBoxExample_->update();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(GroupBoxExample_);
    layout->addWidget(buttons);
}

int TPenDialogForm::Execute() { return exec() == QDialog::Accepted ? ResultOk : ResultCancel; }

void TPenDialogForm::showEvent(QShowEvent* event) {
    color_ = SamplePen.Color;
    ShowColor();
    // A stored style or width the lists do not hold shows no entry and is kept unless changed.
    const bool knownStyle = SamplePen.Style >= 0 && SamplePen.Style < ComboBoxPenStyle_->count();
    ComboBoxPenStyle_->setCurrentIndex(knownStyle ? SamplePen.Style : -1);
    SpinEditPenWidth_->setValue(SamplePen.Width);
    // Cleared after setValue has fired valueChanged; a stored width outside 1 to 10 is shown
    // clamped but written back unchanged unless the user changes it.
    widthChanged_ = false;
    PaintBoxExample_->update();
    QDialog::showEvent(event);
}

bool TPenDialogForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Panel1Click();
        // Returning true consumes the click, so the swatch itself does nothing further with it.
        return true;
    }
    if (watched == PaintBoxExample_ && event->type() == QEvent::Paint) {
        PaintExample(*PaintBoxExample_);
        // The preview is painted here instead of in a subclass; returning true skips the widget's
        // own paint handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPenDialogForm::Panel1Click() {
    // With no chooser, or a cancelled colour dialog, the colour and preview stay as they are.
    if (const std::optional<TColor> chosen = chooseColor_ ? chooseColor_(color_, this) : std::nullopt) {
        color_ = *chosen;
        ShowColor();
        PaintBoxExample_->update();
    }
}

void TPenDialogForm::ShowColor() {
    Panel1_->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid palette(dark);")
                               .arg(DrawnColor(color_, palette()).name()));
}

void TPenDialogForm::PaintExample(QWidget& area) {
    QPainter painter(&area);
    painter.fillRect(area.rect(), GroupBoxExample_->palette().color(GroupBoxExample_->backgroundRole()));
    // With no entry selected, the stored style is drawn, so an unknown style is still previewed
    // through DrawnPenStyle.
    const int style = ComboBoxPenStyle_->currentIndex() >= 0 ? ComboBoxPenStyle_->currentIndex() : SamplePen.Style;
    painter.setPen(QPen(DrawnColor(color_, palette()), 1, DrawnPenStyle(style)));
    for (int x : PenExampleLines(area.width(), SpinEditPenWidth_->value()))
        painter.drawLine(x, 0, x, area.height() - 1);
}

void TPenDialogForm::accept() {
    SamplePen.Color = color_;
    // With no entry selected, the stored style is kept unchanged.
    if (ComboBoxPenStyle_->currentIndex() >= 0)
        SamplePen.Style = ComboBoxPenStyle_->currentIndex();
    if (widthChanged_)
        SamplePen.Width = SpinEditPenWidth_->value();
    QDialog::accept();
}

}  // namespace orvane
