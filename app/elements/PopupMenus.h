// The two pop-up menus of an element: the object menu of the editor and the run menu.
// They show the entry states PreparePopupMenuItems gives; a chosen entry goes to the
// host, which does what it means (editing and logging commands).
#pragma once

#include "elements/ElementEditing.h"

#include <QPoint>

class QMenu;
class QWidget;

namespace orvane {

class TKSVisualElement;
class TVisualElementHost;

// The menu with its entries in their states; owned by `parent`.
QMenu* BuildElementPopupMenu(const TPopupMenuItems& items, QWidget* parent);

// Opens the menu at `globalPos` without waiting; it deletes itself when closed.
void ShowElementPopupMenu(const TPopupMenuItems& items, QPoint globalPos, TVisualElementHost& host,
                          TKSVisualElement& element);

}  // namespace orvane
