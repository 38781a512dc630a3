// A window's texts against its section of the shipped English file: every title, caption
// and hint the window shows before it runs (named components only, run-time texts left
// out) needs its key there with the same text, and every key of the section names a real
// component. The lines missing come back as they would stand in the file.
#pragma once

#include "lang/LanguageFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace orvane::testing {

inline const TLanguageFile& ShippedEnglishFile() {
    static const TLanguageFile file = [] {
        QFile english(QStringLiteral(ORVANE_SOURCE_DIR "/resources/Language/English.plf"));
        return TLanguageFile::FromBytes(english.open(QIODevice::ReadOnly) ? english.readAll() : QByteArray());
    }();
    return file;
}

inline QString CaptionOf(const QObject& component) {
    if (auto* button = qobject_cast<const QAbstractButton*>(&component))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(&component))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(&component))
        return group->title();
    if (auto* menu = qobject_cast<const QMenu*>(&component))
        return menu->title();
    if (auto* action = qobject_cast<const QAction*>(&component))
        return action->isSeparator() ? QString() : action->text();
    auto* page = qobject_cast<const QWidget*>(&component);
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs ? tabs->tabText(tabs->indexOf(const_cast<QWidget*>(page))) : QString();
}

inline QString HintOf(const QObject& component) {
    if (auto* widget = qobject_cast<const QWidget*>(&component))
        return widget->toolTip();
    if (auto* action = qobject_cast<const QAction*>(&component))
        return action->toolTip() == action->text() ? QString() : action->toolTip();
    return {};
}

// "key=text" lines the section lacks or holds with another text, and keys of no component.
inline QStringList WindowTextProblems(const QWidget& window, const TLanguageFile& file = ShippedEnglishFile()) {
    const QString section = window.objectName();
    QStringList problems;
    const auto check = [&](const QString& key, const QString& text) {
        // The file's values lose their outer blanks.
        if (!text.trimmed().isEmpty() && file.Value(section, key) != text.trimmed())
            problems << key + QLatin1Char('=') + text.trimmed();
    };
    check(QStringLiteral("Caption"), window.windowTitle());
    for (const QObject* component : window.findChildren<QObject*>()) {
        const QString name = component->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            component->property("orvaneRuntimeText").toBool())
            continue;
        check(name + QStringLiteral(".Caption"), CaptionOf(*component));
        check(name + QStringLiteral(".Hint"), HintOf(*component));
    }
    for (const QString& key : file.Keys(section)) {
        const QString name = key.section(QLatin1Char('.'), 0, 0);
        if (key != QLatin1String("Caption") && window.findChild<QObject*>(name) == nullptr)
            problems << QStringLiteral("no component: ") + key;
    }
    return problems;
}

}  // namespace orvane::testing
