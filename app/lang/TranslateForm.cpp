/*
 * Applies a window's translated texts from the language file in force. The window's object name is
 * the INI section, and each named child's object name prefixes its keys. A child gets its caption
 * and hint from "<name>.Caption" and "<name>.Hint", memo lines from "<name>.Lines[i]" and list or
 * radio entries from "<name>.Items[i]". The setter used is chosen by the child's Qt type. Children
 * marked by MarkRuntimeText are skipped, so texts the program sets while running stay as they are.
 */
#include "lang/TranslateForm.h"

#include "lang/LanguageText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace orvane {

namespace {

// A dynamic property; true on an object keeps TranslateForm away from it.
constexpr char kRuntimeTextProperty[] = "orvaneRuntimeText";

class TWindowTexts {
public:
    TWindowTexts(const TLanguageFile& file, QString section) : file_(file), section_(std::move(section)) {}

    // A missing key gives nothing, which leaves that text untouched.
    std::optional<QString> Value(const QString& key) const { return file_.Value(section_, key); }
    // A value that replaces a caption, hint or entry: present and not empty.
    std::optional<QString> NonEmpty(const QString& key) const {
        std::optional<QString> value = Value(key);
        return value && !value->isEmpty() ? value : std::nullopt;
    }

private:
    const TLanguageFile& file_;
    QString section_;
};

// A tab page is parented to the tab widget's internal QStackedWidget, whose parent is the tab
// widget. This walks up those two levels and gives null for any other widget.
QTabWidget* TabsOfPage(const QWidget& page) {
    auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// The order of the casts matters: buttons, including check and radio buttons, come first. A plain
// widget gets a caption only as a tab page, and other objects are ignored.
void SetCaption(QObject& component, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(&component))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(&component))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(&component))
        group->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(&component))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(&component))
        action->setText(text);
    else if (auto* page = qobject_cast<QWidget*>(&component); page && TabsOfPage(*page))
        TabsOfPage(*page)->setTabText(TabsOfPage(*page)->indexOf(page), text);
}

void SetHint(QObject& component, const QString& text) {
    if (auto* widget = qobject_cast<QWidget*>(&component))
        widget->setToolTip(text);
    else if (auto* action = qobject_cast<QAction*>(&component))
        action->setToolTip(text);
}

// Example: "Memo1", "Lines" and 2 give "Memo1.Lines[2]".
QString Indexed(const QString& name, const char* list, int index) {
    return QStringLiteral("%1.%2[%3]").arg(name, QString::fromLatin1(list)).arg(index);
}

// A memo's lines: a present key replaces its line, an empty value too.
QStringList TranslatedLines(QStringList lines, const QString& name, const TWindowTexts& texts) {
    // Keys past the memo's last line are never read. Lines without a key keep their text, while a
    // present empty value blanks the line.
    for (int i = 0; i < lines.size(); ++i) {
        if (std::optional<QString> value = texts.Value(Indexed(name, "Lines", i)))
            lines[i] = *value;
    }
    return lines;
}

void TranslateLines(QObject& component, const QString& name, const TWindowTexts& texts) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&component)) {
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        const QStringList translated = TranslatedLines(lines, name, texts);
        // The memo is rewritten only when a line actually changed.
        if (translated != lines)
            memo->setPlainText(translated.join(QLatin1Char('\n')));
    } else if (auto* rich = qobject_cast<QTextEdit*>(&component)) {
        // A rich-text memo is read and rewritten as plain text, so its formatting is lost once any
        // line changes.
        const QStringList lines = rich->toPlainText().split(QLatin1Char('\n'));
        const QStringList translated = TranslatedLines(lines, name, texts);
        if (translated != lines)
            rich->setPlainText(translated.join(QLatin1Char('\n')));
    }
}

// Entries of drop-down lists and radio groups (a group box of radio buttons).
void TranslateItems(QObject& component, const QString& name, const TWindowTexts& texts) {
    if (auto* list = qobject_cast<QComboBox*>(&component)) {
        for (int i = 0; i < list->count(); ++i) {
            if (std::optional<QString> value = texts.NonEmpty(Indexed(name, "Items", i)))
                list->setItemText(i, *value);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(&component)) {
        // Only direct child radio buttons count as entries, in child order; entry i takes
        // "<name>.Items[i]".
        const QList<QRadioButton*> entries = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < entries.size(); ++i) {
            if (std::optional<QString> value = texts.NonEmpty(Indexed(name, "Items", i)))
                entries[i]->setText(*value);
        }
    }
}

void TranslateComponent(QObject& component, const TWindowTexts& texts) {
    const QString name = component.objectName();
    // Unlike memo lines, an empty caption or hint leaves the design text in place.
    if (std::optional<QString> caption = texts.NonEmpty(name + QStringLiteral(".Caption")))
        SetCaption(component, *caption);
    if (std::optional<QString> hint = texts.NonEmpty(name + QStringLiteral(".Hint")))
        SetHint(component, *hint);
    TranslateLines(component, name, texts);
    TranslateItems(component, name, texts);
}

}  // namespace

void TranslateForm(QWidget& window) {
    const std::shared_ptr<const TLanguageFile> file = LanguageFile();
    // With no file in force, or an unnamed window, nothing changes.
    if (!file || window.objectName().isEmpty())
        return;
    const TWindowTexts texts(*file, window.objectName());
    if (std::optional<QString> caption = texts.NonEmpty(QStringLiteral("Caption")))
        window.setWindowTitle(*caption);
    // Setting a text may replace a component's own unnamed parts: named ones are taken first.
    QList<QPointer<QObject>> components;
    // findChildren searches recursively, so nested components are included. The QPointer list lets
    // a component deleted while an earlier one was being translated be skipped.
    for (QObject* component : window.findChildren<QObject*>()) {
        if (!component->objectName().isEmpty() && !component->property(kRuntimeTextProperty).toBool())
            components << component;
    }
    for (const QPointer<QObject>& component : components) {
        if (component)
            TranslateComponent(*component, texts);
    }
}

// Must be called before TranslateForm for that component to keep its text.
void MarkRuntimeText(QObject& component) { component.setProperty(kRuntimeTextProperty, true); }

}  // namespace orvane
