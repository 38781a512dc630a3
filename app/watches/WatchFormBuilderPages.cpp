// The controls of each page of the watch editor and the fields they stand for.
#include "watches/WatchFormBuilder.h"
#include "watches/WatchFormLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>

#include "lang/LanguageText.h"
#include "lang/TranslateForm.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

using P = TWatchFormPage;

// A combo's index is the level number from 0 to 4; UserLevel and HideWatchForUserLevelLessThan
// both use this list.
const QStringList kLevels{"Level 0  (low)", "Level 1  (medium)", "Level 2  (high)",
                          "Level 3  (highest)", "Level 4  (Korvel)"};

// Returns a getter that reads the field by reference at each load, so an enum or a narrower
// integer field is converted to int only when read.
template <typename T>
auto Int(T& field) {
    return [&field] { return int(field); };
}
// Casts the combo or spin value back to the field's own type, so an index also works for an enum
// field.
template <typename T>
auto SetInt(T& field) {
    return [&field](int value) { field = T(value); };
}
// Maps a bool to a combo index of 0 or 1; with inverted set the mapping flips, so a false field
// gives index 1.
auto Bool(bool& field, bool inverted = false) {
    return [&field, inverted] { return int(field != inverted); };
}
// A nonzero index means true before the inversion; for example, with inverted set, index 1 stores
// false.
auto SetBool(bool& field, bool inverted = false) {
    return [&field, inverted](int value) { field = (value != 0) != inverted; };
}
auto Text(QString& field) {
    return [&field] { return field; };
}
auto SetText(QString& field) {
    return [&field](const QString& text) { field = text; };
}

// The editor takes the whole row and has no caption.
QPlainTextEdit* Lines(QFormLayout* page, const QString& name, QStringList& lines) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    page->addRow(edit);
    // textChanged also fires on setPlainText, so the list is rebuilt whenever a loader replaces
    // the text.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, &lines] {
        lines = edit->toPlainText().split(QLatin1Char('\n'));
        // Splitting an empty text yields one empty line, which is cleared so that an empty editor
        // stands for an empty list; "a\nb" gives two lines.
        if (lines == QStringList{QString()})
            lines.clear();
    });
    return edit;
}

}  // namespace

// Builds the General page: reference, watch id, description, device, address, type, RAM options,
// label list and hiding options.
void TWatchFormBuilder::General() {
    QFormLayout* page = Page(P::General);
    TSetData& r = state_.Record;
    // Typing is passed to the form's ReferenceTyped and not stored directly; ReferenceDone follows
    // when editing ends.
    QLineEdit* reference = Line(page, "Reference : ", "EditReference", Text(r.Reference),
                                [this](const QString& text) { form_.ReferenceTyped(text); });
    QObject::connect(reference, &QLineEdit::editingFinished, reference,
                     [this] { form_.ReferenceDone(); });
    auto* id = new QLabel;
    id->setObjectName("LabelWatchID");
    MarkRuntimeText(*id);
    page->addRow("Watch id : ", id);
    // The id label is read-only and only changes when a refresh runs its loader.
    Loader([this, id] { id->setText(QString::number(state_.Record.WatchID)); });
    Line(page, "Description : ", "EditDescription", Text(r.Description), SetText(r.Description));
    // The combo starts empty and is filled by the loader below. QStringList::value gives an empty
    // string for an index outside the entries, and that string is passed on to DeviceAddressOf.
    QComboBox* device = Combo(
        page, "Device selection:", "ComboDevice", {}, Int(state_.DeviceIndex), [this](int index) {
            state_.DeviceIndex = index;
            state_.SelectedDeviceAddr = DeviceAddressOf(state_.DeviceEntries.value(index));
            form_.RefillLabels();
        });
    Loader([this, device] {
        // The list is rebuilt only when the number of entries differs; clearing it would drop the
        // selection, which setCurrentIndex then restores.
        if (device->count() != state_.DeviceEntries.size()) {
            device->clear();
            device->addItems(state_.DeviceEntries);
        }
        device->setCurrentIndex(state_.DeviceIndex);
    });
    GeneralAddress(page);
    QComboBox* type = Combo(
        page, "Watch type:", "ComboWatchType", WatchTypeItems(),
        [this] {
            // The stored type is lower case, so each item is lowered before the comparison; -1
            // means no item matches.
            for (int i = 0; i < WatchTypeItems().size(); ++i)
                if (WatchTypeItems()[i].toLower() == state_.Record.WatchType)
                    return i;
            return -1;
        },
        [this](int index) {
            // After the type changes, the forced values are applied to the record and then the
            // type configuration is applied.
            state_.Record.WatchType = WatchTypeItems()[index].toLower();
            ApplyForcedValues(state_.Record);
            form_.ApplyTypeConfig();
        });
    // The type can only be chosen while ExistingElement is not set.
    Loader([this, type] { type->setEnabled(!state_.ExistingElement); });
    Combo(page, "Ram type", "ComboRamType", {"Ram", "X Ram"}, Int(r.AddressType),
          SetInt(r.AddressType));
    Combo(page, "Ram table", "ComboRamTable", {"Ram", "X Ram"}, Bool(r.XRamTable),
          SetBool(r.XRamTable));
    Combo(page, "Settable device addr", "ComboSettable", {"Off", "On"}, Int(r.SettableDeviceAddr),
          SetInt(r.SettableDeviceAddr));
    GeneralLabels(page);
    GeneralHiding(page);
}

// The hex and decimal edits mirror each other: each stores the typed text and the other form of
// the address, and Changed() updates the other edit, while the typed one stays untouched because
// its text already matches.
void TWatchFormBuilder::GeneralAddress(QFormLayout* page) {
    Line(page, "Watch Address : hex", "EditHex", Text(state_.HexText), [this](const QString& text) {
        const TAddressTexts texts = AddressFromHex(text);
        state_.HexText = text;
        state_.DecText = texts.Dec;
        Changed();
    });
    Line(page, "dec", "EditDec", Text(state_.DecText), [this](const QString& text) {
        const TAddressTexts texts = AddressFromDec(text);
        state_.DecText = text;
        state_.HexText = texts.Hex;
        // A decimal address that matches a label line also selects that line; -1 means no match.
        const int row = FindAddressLine(form_.labelLines_, text);
        if (row >= 0)
            form_.PickLine(row, false);
        Changed();
    });
}

// The list view and its model belong to the form; the model is parented to the view, so both are
// deleted with it.
void TWatchFormBuilder::GeneralLabels(QFormLayout* page) {
    form_.labels_ = new QListView;
    form_.labels_->setObjectName("ListLabels");
    form_.labels_->setUniformItemSizes(true);
    form_.labels_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    form_.labelModel_ = new QStringListModel(form_.labels_);
    form_.labels_->setModel(form_.labelModel_);
    page->addRow(form_.labels_);
    QObject::connect(form_.labels_, &QListView::clicked, form_.labels_,
                     [this](const QModelIndex& index) {
                         form_.PickLine(index.row(), false);
                         Changed();
                     });
    // Qt emits clicked for the first click of a double-click, so PickLine runs with false and then
    // with true.
    QObject::connect(form_.labels_, &QListView::doubleClicked, form_.labels_,
                     [this](const QModelIndex& index) {
                         form_.PickLine(index.row(), true);
                         Changed();
                     });
    Check(
        page, "Sort list alphabetically", "CheckSort", [this] { return form_.sorted_; },
        [this](bool on) { form_.sorted_ = on; });
    // Button already refreshes after the action, so the label and type controls are updated.
    Button(page, "Apply", "ButtonApply", [this] { form_.ApplyTypeConfig(); });
    // Searches from the selected row for the next line matching the last typed text; if nothing is
    // found, the selection stays.
    Button(page, "Next", "ButtonNext", [this] {
        const int row = FindNextLabelLine(form_.labelLines_, state_.LastTyped, form_.LabelRow());
        if (row >= 0)
            form_.PickLine(row, false);
    });
}

void TWatchFormBuilder::GeneralHiding(QFormLayout* page) {
    TSetData& r = state_.Record;
    Check(
        page, "Hide watch when reference not found in list file.", "CheckHideWithoutReference",
        [&r] { return r.HideWatchWithoutReference; },
        [&r](bool on) { r.HideWatchWithoutReference = on; });
    Check(
        page, "Passive watch", "CheckPassive", [&r] { return r.HideWatchWhenNotOnBus; },
        [&r](bool on) { r.HideWatchWhenNotOnBus = on; });
    Check(
        page, "Hide watch when device is not on bus", "CheckHideDeviceNotOnBus",
        [&r] { return r.HideWatchDeviceNotOnBus; },
        [&r](bool on) { r.HideWatchDeviceNotOnBus = on; });
    Combo(page, "Hide watch for user level less than", "ComboHideLevel", kLevels,
          Int(r.HideWatchForUserLevelLessThan), SetInt(r.HideWatchForUserLevelLessThan));
    Check(
        page, "Gray out watch on value", "CheckGrayOut", [&r] { return r.GrayOutWatchOnValue; },
        [&r](bool on) { r.GrayOutWatchOnValue = on; });
    // The empty caption still creates a label named LabelEditGrayOutValue.
    Line(page, "", "EditGrayOutValue", Text(state_.GrayOutValueText),
         SetText(state_.GrayOutValueText));
}

// Builds the Format page, including the array options and the three offset bindings.
void TWatchFormBuilder::Format() {
    QFormLayout* page = Page(P::Format);
    TSetData& r = state_.Record;
    Combo(page, " Format ", "ComboFormat", {"Hex", "Binary", "Decimal", "Character"}, Int(r.Format),
          SetInt(r.Format));
    // The byte count runs from 1 up to MaxByteCount(state_), which is read again on each load.
    Spin(
        page, "Nr of bytes :", "SpinBytes", 1, [this] { return MaxByteCount(state_); },
        Int(r.ArrayLength), SetInt(r.ArrayLength));
    Spin(
        page, "Precision :", "SpinPrecision", 0, [] { return 20; }, Int(r.Precision),
        SetInt(r.Precision));
    // Choosing an entry writes its text straight into ArrayPointer.
    ReferenceCombo(page, "Array Pointer :", "ComboArrayPointer", r.ArrayPointer,
                   SetText(r.ArrayPointer));
    Line(page, "Array formula :", "EditArrayFormula", Text(r.ArrayFormula),
         SetText(r.ArrayFormula));
    // The change goes through SetInterpretArrAsNr, not a direct assignment, and Check then
    // refreshes the form.
    Check(
        page, "Interpret array as number (max 32 bits)", "CheckArrAsNr",
        [&r] { return r.InterpretArrAsNr; }, [this](bool on) { SetInterpretArrAsNr(state_, on); });
    Combo(page, " Array order ", "ComboOrder", {"High byte first", "Low byte first"},
          Bool(r.DisplayLBF, true), SetBool(r.DisplayLBF, true));
    Line(page, " Offset  Formula (x, y, z) :", "EditFormulaOffset", Text(r.FormulaOffset),
         SetText(r.FormulaOffset));
    for (TBinding b : {TBinding::OffsetX, TBinding::OffsetY, TBinding::OffsetZ}) Binding(page, b);
}

// Builds the Input page: user level, a formula with input presets, bindings, keywords, timestamp,
// value alteration and the limits.
void TWatchFormBuilder::Input() {
    QFormLayout* page = Page(P::Input);
    TSetData& r = state_.Record;
    Combo(page, "User Level :", "ComboUserLevel", kLevels, Int(r.UserLevel), SetInt(r.UserLevel));
    Presets(Line(page, "Input formula ", "EditFormulaInput", Text(r.FormulaInput),
                 SetText(r.FormulaInput)),
            false);
    for (TBinding b : {TBinding::InputX, TBinding::InputY, TBinding::InputZ}) Binding(page, b);
    // false appends the temperature keyword and true the temperature delta keyword; the refresh
    // that Button triggers shows the result.
    Button(page, "temperature", "ButtonInputTemperature",
           [this] { AppendInputKeyword(state_, false); });
    Button(page, "temperature delta", "ButtonInputDelta",
           [this] { AppendInputKeyword(state_, true); });
    Check(
        page, "Input as current UTC Timestamp since Year:", "CheckInputTimestamp",
        [&r] { return r.InputAsTimestamp; }, [&r](bool on) { r.InputAsTimestamp = on; });
    // The year spin runs from 1970 to 2100.
    Spin(
        page, "", "SpinInputSince", 1970, [] { return 2100; }, Int(r.InputAsTimeStampSince),
        SetInt(r.InputAsTimeStampSince));
    Check(
        page, "Alter new watch value?", "CheckAlterValue", [&r] { return r.AlterValue; },
        [this](bool on) { SetAlterValue(state_, on); });
    InputLimits(page);
}

// Min, max and step are kept as text in the state, not in the record.
void TWatchFormBuilder::InputLimits(QFormLayout* page) {
    TSetData& r = state_.Record;
    Line(page, "Limit Min :", "EditLimitMin", Text(state_.LimitMinText),
         SetText(state_.LimitMinText));
    Line(page, "Limit Max :", "EditLimitMax", Text(state_.LimitMaxText),
         SetText(state_.LimitMaxText));
    Line(page, "Step size :", "EditIncrement", Text(state_.IncrementText),
         SetText(state_.IncrementText));
    Check(
        page, "Only allow editing when", "CheckLimitEditing",
        [&r] { return r.limitEditingEnabled; }, [&r](bool on) { r.limitEditingEnabled = on; });
    ReferenceCombo(page, "", "ComboLimitWatch", r.limitEditingWatch, SetText(r.limitEditingWatch));
    // The index of the first condition is stored through ChooseFirstCondition.
    Combo(page, "", "ComboFirstCondition",
          {"is equal to", "is larger than", "is smaller than", "is not equal to"},
          Int(r.limitEditingFirstCondition), [this](int c) { ChooseFirstCondition(state_, c); });
    Line(page, "", "EditFirstValue", Text(state_.FirstValueText), SetText(state_.FirstValueText));
    QComboBox* second = Combo(
        page, "and/or", "ComboSecondCondition", {"-", "is larger than", "is smaller than"},
        Int(r.limitEditingSecondCondition), [this](int c) { ChooseSecondCondition(state_, c); });
    QLineEdit* value = Line(page, "", "EditSecondValue", Text(state_.SecondValueText),
                            SetText(state_.SecondValueText));
    // The second condition and its value are shown only when SecondConditionShown accepts the
    // first condition; this is checked again on every refresh.
    Loader([this, second, value] {
        const bool shown = SecondConditionShown(state_.Record.limitEditingFirstCondition);
        ShowFormRow(second, shown);
        ShowFormRow(value, shown);
    });
    Check(
        page, "Device needs reboot to apply new value", "CheckReboot",
        [&r] { return r.InformUserDeviceReboot; },
        [&r](bool on) { r.InformUserDeviceReboot = on; });
}

void TWatchFormBuilder::Output() {
    QFormLayout* page = Page(P::Output);
    TSetData& r = state_.Record;
    // This setter refreshes on each keystroke so that other controls reflect what
    // OutputFormulaChanged did.
    Presets(Line(page, " Output Formula ", "EditFormulaOutput", Text(r.FormulaOutput),
                 [this](const QString& text) {
                     OutputFormulaChanged(state_, text);
                     Changed();
                 }),
            true);
    for (TBinding b : {TBinding::OutputX, TBinding::OutputY, TBinding::OutputZ}) Binding(page, b);
    // The checkboxes are named CheckUnit0 to CheckUnit2. Each one reads its own flag but changes
    // it through SwitchUnit, and Check's refresh then updates all three.
    const std::pair<const char*, TUnitSwitch> units[] = {
        {"Output is Temperature (deg C)", TUnitSwitch::Temperature},
        {"Output is Pressure (bar)", TUnitSwitch::Pressure},
        {"Output is Flow (l/min)", TUnitSwitch::Flow}};
    bool* ticked[] = {&state_.Temperature, &state_.Pressure, &state_.Flow};
    for (int i = 0; i < 3; ++i) {
        const TUnitSwitch unit = units[i].second;
        bool* field = ticked[i];
        Check(
            page, units[i].first, QStringLiteral("CheckUnit") + QString::number(i),
            [field] { return *field; }, [this, unit](bool on) { SwitchUnit(state_, unit, on); });
    }
    Check(
        page, "Interpret output as Timestamp", "CheckOutputTimestamp",
        [&r] { return r.OutputIsTimestamp; }, [&r](bool on) { r.OutputIsTimestamp = on; });
    QSpinBox* since = Spin(
        page, "TimeStamp Since:", "SpinOutputSince", 1970, [] { return 2100; },
        Int(r.TimeStampSince), SetInt(r.TimeStampSince));
    QCheckBox* local = Check(
        page, "Convert to local time", "CheckLocalTime", [&r] { return r.TimestampToLocalTime; },
        [&r](bool on) { r.TimestampToLocalTime = on; });
    QCheckBox* hours = Check(
        page, "24-hour format", "Check24Hour", [&r] { return r.Timestamp24hourFormat; },
        [&r](bool on) { r.Timestamp24hourFormat = on; });
    // The three timestamp rows, with their captions, are visible only while OutputIsTimestamp is
    // set.
    Loader([&r, since, local, hours] {
        for (QWidget* w : {static_cast<QWidget*>(since), static_cast<QWidget*>(local),
                           static_cast<QWidget*>(hours)})
            ShowFormRow(w, r.OutputIsTimestamp);
    });
}

void TWatchFormBuilder::Appearance() {
    QFormLayout* page = Page(P::Appearance);
    TSetData& r = state_.Record;
    auto* sample = new QLabel("AaBbYyZz 123");
    sample->setObjectName("LabelFontSample");
    page->addRow(" Font ", sample);
    // Style is a bit set (1 bold, 2 italic, 4 underline, 8 strike-out, as the button below packs
    // it); the sample shows only bold and italic, and sizes below 5 are raised to 5.
    Loader([&r, sample] {
        QFont font(r.Font.Name, std::max(r.Font.Size, 5));
        font.setBold(r.Font.Style & 1);
        font.setItalic(r.Font.Style & 2);
        sample->setFont(font);
    });
    Button(page, "Change Font", "ButtonChangeFont", [this, &r] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, QFont(r.Font.Name, r.Font.Size), &form_);
        // Cancelling leaves the font unchanged, though Button still refreshes the form.
        if (!ok)
            return;
        r.Font.Name = chosen.family();
        // pointSize() is -1 for a font sized in pixels, so the clamp gives 5; bold with italic
        // packs to 3.
        r.Font.Size = std::max(chosen.pointSize(), 5);
        r.Font.Style = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) |
                       (chosen.underline() ? 4 : 0) | (chosen.strikeOut() ? 8 : 0);
    });
    Combo(page, " Alignment ", "ComboAlignment", {"Left (Normal)", "Right"}, Int(r.Alignment),
          SetInt(r.Alignment));
    Combo(page, "View of multiple bytes", "ComboMultiByteView", {"Horizontally", "Vertically"},
          Bool(r.VerticalViewOfMultipleBytes), SetBool(r.VerticalViewOfMultipleBytes));
    ColorButton(page, "Change Background Color", "ButtonBackground", r.TextBox_Color);
    Check(
        page, "WordWrap", "CheckWordWrap", [&r] { return r.TextBox_WordWrap; },
        [&r](bool on) { r.TextBox_WordWrap = on; });
    // Width and height both run from 4 to 10000.
    Spin(
        page, "Width", "SpinWidth", 4, [] { return 10000; }, Int(r.Width), SetInt(r.Width));
    Spin(
        page, "Height", "SpinHeight", 4, [] { return 10000; }, Int(r.Height), SetInt(r.Height));
}

void TWatchFormBuilder::Names() {
    QFormLayout* page = Page(P::Names);
    TNamesPage& names = state_.Names;
    QPlainTextEdit* values = Lines(page, "MemoValues", names.ValueLines);
    QPlainTextEdit* colors = Lines(page, "MemoColors", names.ColorLines);
    // The text is replaced only when it differs, because setPlainText resets the cursor and makes
    // Lines rebuild the list again.
    Loader([&names, values, colors] {
        if (values->toPlainText() != names.ValueLines.join('\n'))
            values->setPlainText(names.ValueLines.join('\n'));
        if (colors->toPlainText() != names.ColorLines.join('\n'))
            colors->setPlainText(names.ColorLines.join('\n'));
    });
    // Nothing is stored when there are no shared lists.
    QComboBox* list = Combo(
        page, "General list : ", "ComboGeneralList", {}, Int(names.ListIndex), [this](int index) {
            if (form_.env_.Context.SharedLists != nullptr)
                ChooseGeneralList(state_, index, *form_.env_.Context.SharedLists);
        });
    // Unlike the device combo, this list is cleared and refilled on every refresh.
    Loader([&names, list] {
        list->clear();
        list->addItems(names.ListEntries);
        list->setCurrentIndex(names.ListIndex);
    });
    QPushButton* add = Button(page, "Add to list", "ButtonAddToList", [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(&form_, {}, "Enter name description list",
                                                   QLineEdit::Normal, "NewList", &ok);
        if (ok && form_.env_.Context.SharedLists != nullptr)
            AddToList(state_, name, *form_.env_.Context.SharedLists);
    });
    // Adding is only possible while the first entry (index 0) is selected.
    Loader([&names, add] { add->setEnabled(names.ListIndex == 0); });
    Button(page, "Edit name", "ButtonEditName", [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(
            &form_, {}, "Enter name description list", QLineEdit::Normal,
            GeneralListNameOf(state_.Names.ListEntries.value(state_.Names.ListIndex)), &ok);
        if (ok)
            EditListName(state_, name);
    });
    // Button's refresh runs the memo loader, which shows the renumbered lines.
    Button(page, "Set Numbers", "ButtonSetNumbers",
           [&names] { names.ValueLines = SetNumbers(names.ValueLines); });
    Check(
        page, "Use descriptions when editing watch value (except <Value and >Value lines).",
        "CheckUseDescriptions", [&names] { return names.UseDescriptionAsInputList; },
        [&names](bool on) { names.UseDescriptionAsInputList = on; });
    Check(
        page, "Use raw value instead of output value", "CheckUseRaw",
        [&names] { return names.UseRawValueInsteadOutputValue; },
        [&names](bool on) { names.UseRawValueInsteadOutputValue = on; });
}

// Builds the Shape page: the kind index, line colour and width, fill colour and style, and shadow
// colour and width; each width runs from 0 to 100.
void TWatchFormBuilder::Shape() {
    QFormLayout* page = Page(P::Shape);
    TShapePage& s = state_.Shape;
    Combo(page, " Format ", "ComboShapeKind",
          {"Rectangle", "Square", "Round rectangle", "Round square", "Ellipse", "Circle"},
          Int(s.Kind), SetInt(s.Kind));
    ColorButton(page, " Line ", "ButtonLineColor", s.Pen.Color);
    Spin(
        page, "", "SpinLineWidth", 0, [] { return 100; }, Int(s.Pen.Width), SetInt(s.Pen.Width));
    ColorButton(page, " Fill ", "ButtonFillColor", s.Brush.Color);
    Combo(page, "", "ComboFillStyle",
          {"Solid", "Clear", "Horizontal", "Vertical", "Diagonal left", "Diagonal right", "Cross",
           "Diagonal cross"},
          Int(s.Brush.Style), SetInt(s.Brush.Style));
    ColorButton(page, "Shadow", "ButtonShadowColor", s.ShadowColor);
    Spin(
        page, "", "SpinShadowWidth", 0, [] { return 100; }, Int(s.ShadowWidth),
        SetInt(s.ShadowWidth));
}

// Rows appear in the order file name, Browse button, then preview, because the preview is added
// after the button.
void TWatchFormBuilder::Image() {
    QFormLayout* page = Page(P::Image);
    auto* file = new QLabel;
    file->setObjectName("LabelImageFile");
    page->addRow(file);
    auto* preview = new QLabel;
    preview->setObjectName("ImagePreview");
    preview->setMinimumSize(265, 265);
    Button(page, "Browse", "ButtonBrowse", [this] {
        const auto chosen = FileDialogs().OpenFile(
            {GetLanguageText("Msg_Choose_Image"), kImageFilter, "Bmp", form_.env_.ProjectDir});
        if (!chosen)
            return;
        // The state changes only when ImageFileInProject returns a name for the file; otherwise an
        // error message is shown.
        if (const auto name = ImageFileInProject(*chosen, form_.env_.ProjectDir))
            state_.ImageFile = *name;
        else
            MessageBoxes().ShowMessageModal(GetLanguageText("Msg_Error_Image"), mtError, mbOK);
    });
    page->addRow(preview);
    Loader([this, file, preview] {
        file->setText(state_.ImageFile);
        // The image path is resolved against the project directory. A file that cannot be loaded
        // gives a null pixmap, which clears the preview.
        const QPixmap picture(QDir(form_.env_.ProjectDir).filePath(state_.ImageFile));
        const TPreviewSize size = PreviewSize(picture.width(), picture.height());
        preview->setPixmap(picture.isNull()
                               ? QPixmap()
                               : picture.scaled(size.Width, size.Height, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation));
    });
}

// Builds the Gauge page: the kind index, bar colour, and the text and border switches.
void TWatchFormBuilder::Gauge() {
    QFormLayout* page = Page(P::Gauge);
    TGaugePage& g = state_.Gauge;
    Combo(page, " Gauge ", "ComboGaugeKind",
          {"Text", "Horizontal bar", "Vertical bar", "Pie", "Needle"}, Int(g.Kind), SetInt(g.Kind));
    ColorButton(page, "Bar color", "ButtonBarColor", g.BarColor);
    Check(
        page, "Show text", "CheckShowText", [&g] { return g.ShowText; },
        [&g](bool on) { g.ShowText = on; });
    Check(
        page, "Border", "CheckBorder", [&g] { return g.Border; }, [&g](bool on) { g.Border = on; });
}

// On the Test mode page, -1 marks an unset byte or bit; setting either one to a value of 0 or more
// fills in the other if it is unset.
void TWatchFormBuilder::TestMode() {
    QFormLayout* page = Page(P::TestMode);
    TSetData& r = state_.Record;
    Check(
        page, "Enable watch for output byte test mode", "CheckTestMode",
        [&r] { return r.isTestModeOutputBit; }, [&r](bool on) { r.isTestModeOutputBit = on; });
    TTestModeBit& bit = state_.TestBit;
    QSpinBox* byte = Spin(
        page, "Byte", "SpinTestByte", -1, [] { return 31; }, Int(bit.Byte),
        [this, &bit](int v) {
            bit.Byte = v;
            // For example, moving the byte from -1 to 3 while the bit is -1 sets the bit to 7.
            if (bit.Bit < 0 && v >= 0)
                bit.Bit = 7;
            Changed();
        });
    QSpinBox* bitNr = Spin(
        page, "Bit", "SpinTestBit", -1, [] { return 7; }, Int(bit.Bit),
        [this, &bit](int v) {
            bit.Bit = v;
            // Moving the bit from -1 to 2 while the byte is -1 sets the byte to 0.
            if (bit.Byte < 0 && v >= 0)
                bit.Byte = 0;
            Changed();
        });
    // Qt shows the special value text in place of the minimum, so -1 appears blank.
    byte->setSpecialValueText(" ");  // a number outside 1-256 shows nothing
    bitNr->setSpecialValueText(" ");
    auto* caption = new QLabel;
    caption->setObjectName("LabelTestBit");
    auto* pattern = new QLabel;
    pattern->setObjectName("LabelTestPattern");
    page->addRow(caption);
    page->addRow(pattern);
    // The caption and bit pattern both come from the number TestModeNumber gives; they are cleared
    // when the test bit is not shown.
    Loader([this, caption, pattern] {
        const int number = TestModeNumber(state_.TestBit, state_.Record.TestModeOutputBitNr);
        const bool shown = state_.TestBit.Shown();
        caption->setText(shown ? TestModeCaption(number) : QString());
        pattern->setText(shown ? TestModePattern(number) : QString());
    });
}

}  // namespace orvane
