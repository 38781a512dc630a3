/*
 * Builds an element's pop-up menu from fixed entry lists and names each action by its caption, so
 * the host can tell commands apart by objectName. Each entry's enabled and checked state comes
 * from the TPopupMenuItems map. The run menu holds the axis entries, Log Off and Locked. The
 * object menu holds the editing entries, with the arrange sub-menus standing in for Align to, and
 * then a Logging sub-menu. Showing the menu connects its triggered signal to the host's
 * PopupMenuCommand.
 */
#include "elements/PopupMenus.h"

#include "elements/VisualElement.h"

#include <QMenu>

namespace orvane {

namespace {

const QStringList kObjectEntries{"Edit Object", "Add object", "Cut", "Copy", "Paste", "Delete",
                                 "Align to", "Locked"};
const QStringList kAxisEntries{"Y-Axis-L", "Y-Axis-R", "Y-Axis 3"};
// Both spellings are listed because the run menu uses "Log Off" and the Logging sub-menu uses "Log
// off".
const QStringList kCheckableEntries{"Y-Axis-L", "Y-Axis-R", "Y-Axis 3", "Log off", "Log Off",
                                    "Locked"};

// The editor's arranging commands: each entry's object name is "<sub-menu>/<entry>".
const QList<std::pair<QString, QStringList>> kArrangeMenus{
    {"Align to", {"Left", "Right", "Top", "Bottom", "Colon"}},
    {"Space equally", {"Vertical", "Horizontal"}},
    {"Pack together", {"Vertical", "Horizontal"}},
};

void AddArrangeMenus(QMenu& menu, const TPopupMenuItems& items) {
    const auto align = items.Items.constFind(QStringLiteral("Align to"));
    // Every arrange sub-menu follows the Align to state, and stays enabled when no state is given.
    const bool enabled = align == items.Items.constEnd() || align->Enabled;
    for (const auto& [title, entries] : kArrangeMenus) {
        QMenu* sub = menu.addMenu(title);
        sub->setObjectName(title);
        sub->setEnabled(enabled);
        // For example, "Space equally" gives "Space equally/Vertical" and "Space
        // equally/Horizontal", which the host receives as command names.
        for (const QString& entry : entries) sub->addAction(entry)->setObjectName(title + QLatin1Char('/') + entry);
    }
    for (const char* entry : {"Move to foreground", "Move to background"})
        menu.addAction(QString::fromLatin1(entry))->setObjectName(QString::fromLatin1(entry));
}

void AddEntry(QMenu& menu, const QString& caption, const TPopupMenuItems& items) {
    if (caption == QLatin1String("Align to")) {
        AddArrangeMenus(menu, items);
        return;
    }
    QAction* action = menu.addAction(caption);
    action->setObjectName(caption);
    action->setCheckable(kCheckableEntries.contains(caption));
    const auto state = items.Items.constFind(caption);
    // Entries missing from the map keep QAction's defaults: enabled and unchecked.
    if (state != items.Items.constEnd()) {
        action->setEnabled(state->Enabled);
        action->setChecked(state->Checked);
    }
}

}  // namespace

QMenu* BuildElementPopupMenu(const TPopupMenuItems& items, QWidget* parent) {
    auto* menu = new QMenu(parent);
    if (items.Menu == TPopupMenuKind::Run) {
        menu->setObjectName(QStringLiteral("RunPopupMenu"));
        for (const QString& entry : kAxisEntries) AddEntry(*menu, entry, items);
        AddEntry(*menu, QStringLiteral("Log Off"), items);
        AddEntry(*menu, QStringLiteral("Locked"), items);
        return menu;
    }
    menu->setObjectName(QStringLiteral("ObjectPopupMenu"));
    for (const QString& entry : kObjectEntries) AddEntry(*menu, entry, items);
    QMenu* logging = menu->addMenu(QStringLiteral("Logging"));
    logging->setObjectName(QStringLiteral("Logging"));
    const auto state = items.Items.constFind(QStringLiteral("Logging"));
    if (state != items.Items.constEnd())
        logging->setEnabled(state->Enabled);
    for (const QString& entry : kAxisEntries) AddEntry(*logging, entry, items);
    AddEntry(*logging, QStringLiteral("Log off"), items);
    return menu;
}

void ShowElementPopupMenu(const TPopupMenuItems& items, QPoint globalPos, TVisualElementHost& host,
                          TKSVisualElement& element) {
    QMenu* menu = BuildElementPopupMenu(items, &element);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const TPopupMenuKind kind = items.Menu;
    // element is the context object, so deleting it removes the connection before the captured
    // references could be used.
    QObject::connect(menu, &QMenu::triggered, &element,
                     [&host, &element, kind](QAction* action) {
                         host.PopupMenuCommand(kind, action->objectName(), action->isChecked(),
                                               element);
                     });
    menu->popup(globalPos);
}

}  // namespace orvane
