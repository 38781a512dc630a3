// The editor's menu on the screen's background: a right click there empties the selection,
// marks the snapped click as the place of a new or pasted element and offers "Add object"
// and "Paste".
#include "ui/MainFormEditing.h"

#include "editing/Geometry.h"
#include "elements/PopupMenus.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

namespace orvane {

bool TMainFormEditing::BackgroundMenuPress(const QMouseEvent& mouse) {
    const QPoint at = mouse.position().toPoint();
    if (!form_.EditorMode() || mouse.button() != Qt::RightButton || form_.Screen().PickWidget(at) != nullptr)
        return false;
    DeselectAllElements();
    form_.Elements().SetActiveControl(nullptr);
    const int grid = form_.Life().Settings.GridSize;
    const bool snap = form_.Life().Settings.SnapGrid;
    TSetData& work = form_.Projects().Host().Work;
    work.Left = SnapToGrid(at.x(), grid, snap);
    work.Top = SnapToGrid(at.y(), grid, snap);

    const bool copyAllowed = form_.Command(TCommand::Paste).isEnabled();
    const TPopupMenuItems items = BackgroundMenuItems(form_.Life().User.UserLevel, copyAllowed);
    if (items.Items.isEmpty())
        return true;
    QMenu* menu = BuildElementPopupMenu(items, &form_.Screen().Canvas());
    menu->setObjectName(QStringLiteral("BackgroundPopupMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (action->objectName() == QLatin1String("Add object"))
            form_.Elements().WatchEditor().AddObject(
                QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
        else if (action->objectName() == QLatin1String("Paste"))
            form_.Command(TCommand::Paste).trigger();
    });
    menu->popup(mouse.globalPosition().toPoint());
    return true;
}

}  // namespace orvane
