// The editor's mouse on elements: press zones, selection with Shift, the resize floor, a
// grid move of two elements as one undo group, and presses outside the editor.
#include "ElementTestHost.h"
#include "UiApplication.h"
#include "elements/ButtonElement.h"
#include "elements/ElementWidgets.h"
#include "watches/WatchTypes.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <deque>

namespace orvane {
namespace {

using testing::TElementTestHost;

// Mirrors a real mouse. A release holds no buttons. A move has NoButton as its own button but
// keeps the pressed button held. Positions are local to the target and also mapped to global.
void Send(QWidget& target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), target.mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(&target, &event);
}

// The modifiers go only with the press. This is where the selection decides between adding and
// replacing.
void Drag(QWidget& element, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    Send(element, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    Send(element, QEvent::MouseMove, to, Qt::LeftButton);
    Send(element, QEvent::MouseButtonRelease, to, Qt::LeftButton);
}

// TElementScreen comes first among the bases, so its application exists before the widgets are
// built.
struct ElementMouseTest : testing::TElementScreen, ::testing::Test {
    ElementMouseTest() {
        screen.resize(600, 400);
    }
    // Models live in a deque, so a reference to an earlier model stays valid when more are added.
    TKSVisualElement* Element(QRect rect, const QString& type = WatchType::RamValue) {
        TWatchModel& model = testing::AddModel(models, type, rect, QStringLiteral("Button"));
        TKSVisualElement* element = widgets.Created(model);
        // StoreGeometry follows the forced geometry, so each test starts from exactly the
        // rectangle it asked for.
        element->setGeometry(rect);  // the value watch sized itself to its text
        element->StoreGeometry();
        return element;
    }
};

TEST_F(ElementMouseTest, PressGrabsTheZoneOfASingleElement) {
    TKSVisualElement* small = Element({10, 10, 40, 40});
    TKSVisualElement* wide = Element({100, 10, 100, 50});
    // Each case is a press point and the resize mode expected there. A single press also selects
    // the element alone and draws its border.
    struct TCase {
        TKSVisualElement* element;
        QPoint at;
        int mode;
    } const cases[] = {
        {small, {20, 2}, rmTop},  // no middle handle drawn on 40 × 40, the zone is there
        {wide, {3, 3}, rmTopLeft},
        {wide, {50, 2}, rmTop},
        {wide, {50, 25}, rmMove},
    };
    for (const TCase& c : cases) {
        Send(*c.element, QEvent::MouseButtonPress, c.at, Qt::LeftButton);
        EXPECT_EQ(c.element->ResizeMode(), c.mode);
        EXPECT_EQ(host.selected, QList<TKSVisualElement*>{c.element});
        EXPECT_TRUE(c.element->Border());
        Send(*c.element, QEvent::MouseButtonRelease, c.at, Qt::LeftButton);
    }
    // With no movement, no undo record is added and the host is never told of a change.
    EXPECT_TRUE(host.undo.empty());  // presses without movement record nothing
    EXPECT_EQ(host.modified, 0);
}

TEST_F(ElementMouseTest, ResizeNeverGoesBelowTenPixels) {
    TKSVisualElement* element = Element({100, 100, 60, 40});
    // A drag whose end lies far past the opposite edge leaves the element exactly as it was.
    Drag(*element, {58, 20}, {-200, 20});  // right edge dragged far to the left
    EXPECT_EQ(element->geometry(), QRect(100, 100, 60, 40));
    Drag(*element, {58, 20}, {12, 20});
    EXPECT_EQ(element->geometry(), QRect(100, 100, 12, 40));
    Drag(*element, {10, 20}, {10, 20});  // 10 pixels exactly is the floor
    EXPECT_EQ(element->width(), 10);
    Drag(*element, {8, 20}, {2, 20});
    EXPECT_EQ(element->width(), 10);
    // Four drags give only two records. The first drag and the last one end with the geometry
    // unchanged, and they record nothing.
    ASSERT_EQ(host.undo.size(), 2u);
    // Each record keeps the geometry fields by name and the record as it was before the drag:
    // width 60 for the first.
    EXPECT_EQ(host.undo[0].Changed, "Left, Top, Width, Height");
    EXPECT_EQ(host.undo[0].Record.Width, 60);  // the record as it was
    EXPECT_EQ(element->Record().Width, 10);
}

TEST_F(ElementMouseTest, GridMoveOfTwoElementsIsOneUndoGroup) {
    host.gridSize = 10;
    host.snapGrid = true;
    TKSVisualElement* first = Element({20, 20, 50, 30});
    TKSVisualElement* second = Element({100, 60, 50, 30});
    Send(*first, QEvent::MouseButtonPress, {25, 15}, Qt::LeftButton);
    Send(*first, QEvent::MouseButtonRelease, {25, 15}, Qt::LeftButton);
    // Shift adds the second element. The drag then starts on the second but moves both.
    Send(*second, QEvent::MouseButtonPress, {25, 15}, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(host.selected.size(), 2);
    EXPECT_EQ(second->ResizeMode(), rmMove);
    Send(*second, QEvent::MouseMove, {58, 49}, Qt::LeftButton);
    Send(*second, QEvent::MouseButtonRelease, {58, 49}, Qt::LeftButton);

    // From (125, 75) to (158, 109) snapped: two whole steps each way.
    EXPECT_EQ(first->pos(), QPoint(40, 40));
    EXPECT_EQ(second->pos(), QPoint(120, 80));
    EXPECT_EQ(first->Record().Left, 40);
    ASSERT_EQ(host.undo.size(), 2u);
    for (const testing::TUndoEntry& entry : host.undo) {
        // The host's last group is 6, so both records of the one drag share the next group, 7.
        EXPECT_EQ(entry.Group, 7);
        EXPECT_EQ(entry.Changed, "Left, Top");
    }
    EXPECT_EQ(host.undo[0].Record.Left, 20);  // each as it was before the drag
    EXPECT_EQ(host.undo[1].Record.Left, 100);
    // The whole drag marks the project modified once, not once per element.
    EXPECT_EQ(host.modified, 1);
    testing::SaveScreenshot(screen, QStringLiteral("elements-editor"));
}

TEST_F(ElementMouseTest, MoveKeepsTheSelectionOnTheScreen) {
    // The element is kept inside the bounds. It stops at (0, 0) on the left and top. On the right
    // and bottom it stops at 300 − 50 = 250 and 200 − 30 = 170.
    host.bounds = {0, 300, 0, 200};
    TKSVisualElement* element = Element({20, 20, 50, 30});
    Drag(*element, {25, 15}, {-100, -100});
    EXPECT_EQ(element->pos(), QPoint(0, 0));
    Drag(*element, {25, 15}, {900, 900});
    EXPECT_EQ(element->geometry(), QRect(250, 170, 50, 30));
}

TEST_F(ElementMouseTest, ShiftPressTogglesMembership) {
    TKSVisualElement* first = Element({0, 0, 40, 40});
    TKSVisualElement* second = Element({50, 0, 40, 40});
    Send(*first, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    Send(*second, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(host.selected, (QList<TKSVisualElement*>{first, second}));
    // Shift on an element that is already selected takes it out and clears its border.
    Send(*first, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(host.selected, QList<TKSVisualElement*>{second});
    EXPECT_FALSE(first->Border());
    Send(*first, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);  // a plain press: alone
    EXPECT_EQ(host.selected, QList<TKSVisualElement*>{first});
    EXPECT_FALSE(second->Border());
}

TEST_F(ElementMouseTest, OutsideTheEditorPressesNeitherSelectNorMove) {
    // Outside the editor, at user level 2, a drag changes nothing at all: no position, selection,
    // border or undo record.
    host.editOn = false;
    host.userLevel = 2;
    TKSVisualElement* element = Element({20, 20, 50, 30});
    Drag(*element, {25, 15}, {200, 200});
    EXPECT_EQ(element->pos(), QPoint(20, 20));
    EXPECT_TRUE(host.selected.isEmpty());
    EXPECT_FALSE(element->Border());
    EXPECT_TRUE(host.undo.empty());
}

TEST_F(ElementMouseTest, ButtonClicksReachTheHostOnlyOutsideTheEditor) {
    auto* button = static_cast<TKSButton*>(Element({20, 20, 100, 30}, WatchType::RamButton));
    screen.show();
    // In the editor the click goes to the element and does not reach the host.
    button->Button()->click();
    EXPECT_EQ(host.clicked, nullptr);  // editor: the press works the element
    host.editOn = false;
    button->Button()->click();
    EXPECT_EQ(host.clicked, &button->Model());

    host.clicked = nullptr;
    host.userLevel = 1;
    button->Model().DataRecord.UserLevel = 3;
    // A user of level 1 is below the button's level of 3. Refreshing the colours disables the
    // button, and QAbstractButton::click does nothing on a disabled button.
    widgets.UpdateWatchesColors({}, TWatchList{&button->Model()});
    EXPECT_FALSE(button->Button()->isEnabled());
    button->Button()->click();
    EXPECT_EQ(host.clicked, nullptr);
}

TEST_F(ElementMouseTest, DoubleClickOpensTheInputOnlyWhenTheChecksPass) {
    TKSVisualElement* element = Element({20, 20, 50, 30});
    TWatchModel& model = element->Model();
    model.DataRecord.AlterValue = true;
    model.AddressLoaded = true;
    // With the move tool down a double click edits the element instead.
    Send(*element, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(host.opened, nullptr);
    EXPECT_EQ(host.commands.value(0), "object Edit Object 0");
    host.editOn = false;
    Send(*element, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(host.opened, &model);

    host.opened = nullptr;
    // Without a loaded address, the double click opens no input.
    model.AddressLoaded = false;  // refused with a non-modal message
    Send(*element, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(host.opened, nullptr);
}

TEST_F(ElementMouseTest, PressLeftOfTheOriginScrollsBackInsteadOfSelecting) {
    host.bounds = {-30, 2000, 0, 2000};  // scrolled 30 to the right
    TKSVisualElement* element = Element({-40, 10, 50, 30});
    // The press at local x 25 lies at screen x −40 + 25 = −15, left of the origin. The host is
    // asked to scroll back, and nothing is selected.
    Send(*element, QEvent::MouseButtonPress, {25, 15}, Qt::LeftButton);
    EXPECT_EQ(host.scrolledToOrigin, 1);
    EXPECT_TRUE(host.selected.isEmpty());
    Send(*element, QEvent::MouseMove, {200, 15}, Qt::LeftButton);
    EXPECT_EQ(element->pos(), QPoint(-40, 10));  // no drag began
}

TEST_F(ElementMouseTest, RightPressOpensTheMenuOfTheLevelAndForwardsItsEntries) {
    struct TCase {
        int level;
        const char* menuName;
        const char* entry;
        const char* command;
    } const cases[] = {
        {2, "RunPopupMenu", "Y-Axis-R", "run Y-Axis-R 1"},
        {4, "ObjectPopupMenu", "Delete", "object Delete 0"},
    };
    // Each level gets a fresh element and empty command list, so the selection check sees only
    // that case's element.
    for (const TCase& c : cases) {
        host.userLevel = c.level;
        host.commands.clear();
        TKSVisualElement* element = Element({10, 10, 50, 30});
        // With Log set, the Y-Axis-L entry must show as checked.
        element->Model().DataRecord.Log = true;
        Send(*element, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
        EXPECT_EQ(host.selected, QList<TKSVisualElement*>{element});
        auto* menu = element->findChild<QMenu*>(QLatin1String(c.menuName));
        ASSERT_NE(menu, nullptr) << c.menuName;
        auto* axis = menu->findChild<QAction*>(QStringLiteral("Y-Axis-L"));
        if (axis == nullptr) {  // the object menu keeps the axes in "Logging"
            auto* logging = menu->findChild<QMenu*>(QStringLiteral("Logging"));
            ASSERT_NE(logging, nullptr);
            axis = logging->findChild<QAction*>(QStringLiteral("Y-Axis-L"));
        }
        ASSERT_NE(axis, nullptr);
        EXPECT_TRUE(axis->isChecked());
        QAction* chosen = nullptr;
        // findChildren searches the whole menu tree, including the Logging submenu. The last
        // action with the entry's name wins.
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->objectName() == QLatin1String(c.entry))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << c.entry;
        // Triggering the unchecked, checkable Y-Axis-R checks it, so it arrives with 1. Delete is
        // not checkable and arrives with 0.
        chosen->trigger();
        EXPECT_EQ(host.commands, QStringList{QLatin1String(c.command)});
        menu->close();
    }
}

}  // namespace
}  // namespace orvane
