/*
 * Creates the rows of the watch editor's pages. Each helper makes one control, gives it an object
 * name, adds it to a page's QFormLayout, stores a loader that copies the current state into the
 * control, and connects a user signal so edits flow back into the state. Loaders are only
 * collected here; Changed() asks the form to refresh, which is how other controls pick up a
 * change. User-only signals (textEdited, clicked, activated) keep a loader's writes from echoing
 * back; the spin box checks the form's refreshing_ flag instead. Build must run first, because it
 * creates the page widgets that Page() looks up, and then fills the pages in a fixed order.
 */
#include "watches/WatchFormBuilder.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace orvane {

namespace {

// TColor keeps red in the low byte, green in the next and blue in the third; for example 0x0000FF
// gives pure red.
QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Inverse of ToQColor; any alpha in the QColor is dropped, so the result always has a zero top
// byte.
TColor FromQColor(const QColor& color) {
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

QString BindingName(TBinding binding) {
    static const char* const kNames[] = {"OffsetX", "OffsetY", "OffsetZ", "InputX", "InputY",
                                         "InputZ",  "OutputX", "OutputY", "OutputZ"};
    // The table is indexed by the enum's numeric value, so its order must follow TBinding's, from
    // OffsetX = 0 to OutputZ = 8.
    return QLatin1String(kNames[static_cast<int>(binding)]);
}

// A row's caption, named after its field so that the language file reaches it.
QLabel* RowCaption(const QString& caption, const QString& field) {
    auto* label = new QLabel(caption);
    // For example, field "EditHex" gives a caption label named "LabelEditHex".
    label->setObjectName(QStringLiteral("Label") + field);
    return label;
}

}  // namespace

// addRow reparents a control to the page widget, so the parent's layout is the page's form; the
// call does nothing for a control that has no parent or whose parent has a different kind of
// layout.
void ShowFormRow(QWidget* widget, bool shown) {
    if (widget == nullptr || widget->parentWidget() == nullptr)
        return;
    if (auto* form = qobject_cast<QFormLayout*>(widget->parentWidget()->layout()))
        form->setRowVisible(widget, shown);
}

// Build's loop must have run first. The cast relies on Build giving every page a QFormLayout, in
// the order of the TWatchFormPage values.
QFormLayout* TWatchFormBuilder::Page(TWatchFormPage page) {
    QWidget* widget = form_.pageWidgets_.at(static_cast<std::size_t>(page));
    return static_cast<QFormLayout*>(widget->layout());
}

QLineEdit* TWatchFormBuilder::Line(QFormLayout* page, const QString& caption, const QString& name,
                                   TGetText get, TSetText set) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    page->addRow(RowCaption(caption, name), edit);
    // setText would move the cursor to the end while the user types, so the text is only replaced
    // when it differs from the state.
    Loader([edit, get] {
        if (edit->text() != get())
            edit->setText(get());
    });
    // textEdited fires only on user input, never on setText, so a loader cannot write its own
    // value back; no refresh follows a keystroke unless the setter asks for one.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [set](const QString& text) { set(text); });
    return edit;
}

QCheckBox* TWatchFormBuilder::Check(QFormLayout* page, const QString& caption, const QString& name,
                                    std::function<bool()> get, std::function<void(bool)> set) {
    // The caption is the check box's own text, so the row gets no separate caption label.
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    page->addRow(box);
    Loader([box, get] { box->setChecked(get()); });
    // clicked fires only for user clicks, so setChecked in the loader does not call the setter.
    QObject::connect(box, &QCheckBox::clicked, box, [this, set](bool on) {
        set(on);
        Changed();
    });
    return box;
}

QComboBox* TWatchFormBuilder::Combo(QFormLayout* page, const QString& caption, const QString& name,
                                    const QStringList& items, TGetInt get, TSetInt set) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    page->addRow(RowCaption(caption, name), combo);
    // A get() of -1 leaves the combo with no current item.
    Loader([combo, get] { combo->setCurrentIndex(get()); });
    // activated fires only on user choice, not on setCurrentIndex, so loading does not write back.
    QObject::connect(combo, &QComboBox::activated, combo, [this, set](int index) {
        set(index);
        Changed();
    });
    return combo;
}

QSpinBox* TWatchFormBuilder::Spin(QFormLayout* page, const QString& caption, const QString& name,
                                  int min, std::function<int()> max, TGetInt get, TSetInt set) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    page->addRow(RowCaption(caption, name), spin);
    // The maximum is re-read on every load, which lets the range follow other fields; for example
    // the byte count's limit comes from MaxByteCount.
    Loader([spin, min, max, get] {
        spin->setRange(min, max());
        spin->setValue(get());
    });
    // valueChanged also fires when the loader calls setRange or setValue; while form_.refreshing_
    // is set the value is not stored. Unlike the other helpers, no refresh follows a change.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, set](int value) {
        if (!form_.refreshing_)
            set(value);
    });
    return spin;
}

QPushButton* TWatchFormBuilder::Button(QFormLayout* page, const QString& caption,
                                       const QString& name, std::function<void()> clicked) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Keeps the button from acting as an auto-default button that the Return key would press.
    button->setAutoDefault(false);
    page->addRow(button);
    QObject::connect(button, &QPushButton::clicked, button, [this, clicked] {
        clicked();
        Changed();
    });
    return button;
}

QPushButton* TWatchFormBuilder::ColorButton(QFormLayout* page, const QString& caption,
                                            const QString& name, TColor& color) {
    // The caption stands beside a swatch of the colour; a click chooses another.
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFixedWidth(60);
    page->addRow(RowCaption(caption, name), button);
    // color is held by reference, so the field must outlive the button. A cancelled dialog returns
    // an invalid colour, which leaves the field unchanged, but the form is refreshed either way.
    QObject::connect(button, &QPushButton::clicked, button, [this, &color] {
        const QColor chosen = QColorDialog::getColor(ToQColor(color), &form_);
        if (chosen.isValid())
            color = FromQColor(chosen);
        Changed();
    });
    // The swatch only changes on the next refresh, which the click handler triggers through
    // Changed().
    Loader([button, &color] {
        button->setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(color).name()));
    });
    return button;
}

QComboBox* TWatchFormBuilder::ReferenceCombo(QFormLayout* page, const QString& caption,
                                             const QString& name, QString& field,
                                             std::function<void(const QString&)> chosen) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    page->addRow(RowCaption(caption, name), combo);
    // A missing active or passive list counts as an empty one.
    const TWatchList none;
    // The entries are read once, when the page is built; later changes to the lists do not reach
    // this combo.
    const QStringList entries = ReferenceEntries(form_.env_.Active ? *form_.env_.Active : none,
                                                 form_.env_.Passive ? *form_.env_.Passive : none);
    combo->addItems(entries);
    // A value that is not among the entries is appended as a new item so that it can still be
    // shown as selected.
    Loader([combo, &field] {
        if (combo->findText(field) < 0)
            combo->addItem(field);
        combo->setCurrentIndex(combo->findText(field));
    });
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo, chosen](int index) {
        chosen(combo->itemText(index));
        Changed();
    });
    return combo;
}

void TWatchFormBuilder::Binding(QFormLayout* page, TBinding binding) {
    const QString name = BindingName(binding);
    const int i = static_cast<int>(binding);
    // The caption is the binding's last letter in lower case: OffsetX gives "x :". Object names
    // follow the binding, for example ComboOffsetXRef, ComboOffsetXResultand EditOffsetXByteNr.
    QComboBox* reference = ReferenceCombo(
        page, name.right(1).toLower() + QStringLiteral(" :"),
        QStringLiteral("Combo") + name + "Ref", BindingRef(state_.Record, binding),
        [this, binding](const QString& text) {
            const TWatchList none;
            ChooseReference(state_, binding, text, form_.env_.Active ? *form_.env_.Active : none);
        });
    reference->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(reference, &QWidget::customContextMenuRequested, reference,
                     [this, reference, binding](const QPoint& at) {
                         QMenu menu;
                         QAction* self = menu.addAction(QStringLiteral("Select this watch"));
                         QAction* clear = menu.addAction(QStringLiteral("Clear reference"));
                         QAction* taken = menu.exec(reference->mapToGlobal(at));
                         if (taken == self)
                             SelectThisWatch(state_, binding);
                         else if (taken == clear)
                             ClearReference(state_, binding);
                         // The refresh runs even when the menu is dismissed without a choice.
                         Changed();
                     });
    Combo(
        page, QStringLiteral("result"), QStringLiteral("Combo") + name + "Result", ResultEntries(),
        [this, binding] {
            // indexOf gives -1 for an unknown result, which the clamp turns into the first entry.
            return int(std::max<qsizetype>(
                0, ResultEntries().indexOf(BindingResult(state_.Record, binding))));
        },
        [this, binding](int index) {
            BindingResult(state_.Record, binding) = ResultEntries()[index];
        });
    QLineEdit* byteNr = Line(
        page, QStringLiteral("byte nr"), QStringLiteral("Edit") + name + "ByteNr",
        [this, i] { return state_.ByteNrText[i]; },
        [this, i](const QString& text) { state_.ByteNrText[i] = text; });
    // The byte number can only be edited while its slot is not locked.
    Loader([this, byteNr, i] { byteNr->setEnabled(!state_.ByteNrLocked[i]); });
}

void TWatchFormBuilder::Presets(QLineEdit* formula, bool output) {
    formula->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(formula, &QWidget::customContextMenuRequested, formula,
                     [this, formula, output](const QPoint& at) {
                         QMenu menu;
                         const QStringList& captions = output ? OutputPresets() : InputPresets();
                         for (const QString& caption : captions) menu.addAction(caption);
                         // exec blocks until the menu closes and returns null when it is
                         // dismissed.
                         QAction* taken = menu.exec(formula->mapToGlobal(at));
                         if (taken == nullptr)
                             return;
                         // The index is looked up again by the caption text; no refresh is
                         // requested here.
                         form_.ChoosePreset(output, int(captions.indexOf(taken->text())));
                     });
}

void TWatchFormBuilder::Build() {
    // The tab widget is parented to the form, which takes ownership of it.
    form_.pages_ = new QTabWidget(&form_);
    form_.pages_->setObjectName(QStringLiteral("PageControl"));
    // Pages are created in enum order, so the vector index of each page equals its TWatchFormPage
    // value.
    for (int i = 0; i < kWatchFormPageCount; ++i) {
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("Page") + QString::number(i));
        widget->setLayout(new QFormLayout);
        form_.pageWidgets_.push_back(widget);
    }
    // Loaders are appended in this order, page by page.
    General();
    Format();
    Input();
    Output();
    Appearance();
    Names();
    Shape();
    Image();
    Gauge();
    TestMode();
}

}  // namespace orvane
