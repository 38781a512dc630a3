/*
 * Tests the undo history through the `UndoFixture`: group depth and trimming, deleted elements
 * coming back in place, refusal of a group whose element is gone, history rows, field exchanges
 * with their dependent fields, shared value lists, positions across scrolling, editor mode, and
 * arrow and coordinate edits. Each test records groups by driving `editor` and `elements`. It then
 * replays them with `undo`'s DoUndo, DoRedo, UndoGroups and RedoGroups, and checks the element
 * records, the `active` list and the undo and redo lists.
 */
#include "UndoFixture.h"

namespace orvane::testing {
namespace {

// The histories show the language texts; without a language file those are the keys.

int Groups(const TUndoList& list) {
    // Counts the groups as the last group number plus one, which holds while the numbers run from
    // 0 without gaps: groups 0 to 19 give 20.
    return LastGroupOf(list) + 1;
}

TEST_F(UndoFixture, DepthIsAtLeastTwentyAndTrimsOncePerAction) {
    // A requested depth of 5 is raised to the floor of 20.
    undo.SetUndoDepth(5);
    EXPECT_EQ(undo.UndoDepth(), 20);
    TWatchModel* first = Create(0);
    // The creation plus 19 reshapes make 20 groups, so the history is at full depth before the
    // paste.
    for (int i = 1; i < 20; ++i) editor.Reshape({first}, {{i, 10, 40, 20}});
    ASSERT_EQ(Groups(undo.UndoList()), 20);

    // A paste of five elements at full depth: one old group goes, the paste is one group.
    const int group = undo.BeginGroup();
    // All five creations go into one group, and only one old group is dropped for the whole paste.
    for (int i = 0; i < 5; ++i) elements.CreateObject(Watch(100 + i), group);
    EXPECT_EQ(Groups(undo.UndoList()), 20);
    // The creation group is gone and the groups are numbered anew: the first reshape is now group
    // 0 and the paste is group 19.
    EXPECT_EQ(undo.UndoList().front().UndoChangedList, QStringLiteral("Left, Top")) << "group 0 was the creation";
    EXPECT_EQ(std::count_if(undo.UndoList().begin(), undo.UndoList().end(),
                            [](const TUndoRecord& r) { return r.UndoGroup == 19; }),
              5);

    // The history name is matched without regard to letter case, as "undo" here and "REDO" below
    // show.
    ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("undo")));
    // Six elements before the undo leave one, the first element, after it.
    EXPECT_EQ(active.size(), 1) << "one step takes the whole paste back";
    ASSERT_TRUE(undo.DoRedo(undo.GetLastGroup("REDO")));
    EXPECT_EQ(active.size(), 6);

    // A lowered depth trims down to it at the next action.
    undo.SetUndoDepth(40);
    // The 20 groups plus 15 reshapes give 35, which stays under the depth of 40, so nothing is
    // trimmed.
    for (int i = 0; i < 15; ++i) editor.Reshape({first}, {{200 + i, 10, 40, 20}});
    ASSERT_EQ(Groups(undo.UndoList()), 35);
    // Lowering the depth trims nothing by itself; the next reshape brings the 36 groups down to
    // 20.
    undo.SetUndoDepth(20);
    editor.Reshape({first}, {{300, 10, 40, 20}});
    EXPECT_EQ(Groups(undo.UndoList()), 20);
}

TEST_F(UndoFixture, DeletedElementsComeBackInPlaceAndOlderGroupsStillReachThem) {
    TWatchModel* a = Create(10);
    TWatchModel* b = Create(20);
    TWatchModel* c = Create(30);
    // One group moves a and c together to lefts 11 and 31.
    editor.Reshape({a, c}, {{11, 10, 40, 20}, {31, 10, 40, 20}});
    const int group = undo.BeginGroup();
    // c is deleted before a in one group, yet the undo puts each back at its former list place,
    // between or around b.
    elements.DeleteObject(*c, group);
    elements.DeleteObject(*a, group);
    ASSERT_EQ(Lefts(), QStringList{"20"});

    ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("Undo")));
    EXPECT_EQ(Lefts(), (QStringList{"11", "20", "31"})) << "each at its former list place";
    // The move group was recorded against the deleted elements and still applies to the restored
    // ones.
    ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("Undo"))) << "the move reaches the new elements";
    EXPECT_EQ(Lefts(), (QStringList{"10", "20", "30"}));
    // Only the three creation groups remain, and undoing them empties both the list and the undo
    // history.
    undo.UndoGroups(3);
    EXPECT_TRUE(active.isEmpty());
    EXPECT_TRUE(undo.UndoList().empty());

    // Redo walks five groups, three creations, the move and the delete, which leaves only b at
    // left 20.
    undo.RedoGroups(5);
    EXPECT_EQ(Lefts(), QStringList{"20"});
    EXPECT_TRUE(undo.RedoList().empty());
    (void)b;
}

TEST_F(UndoFixture, AGroupWithAMissingElementIsNotAppliedAtAll) {
    TWatchModel* a = Create(10);
    TWatchModel* b = Create(20);
    editor.Reshape({a, b}, {{15, 10, 40, 20}, {25, 10, 40, 20}});
    // Group -1 removes b without a record, so the move group now names an element that no longer
    // exists.
    elements.DeleteObject(*b, -1);  // gone without a record
    const std::size_t records = undo.UndoList().size();
    EXPECT_FALSE(undo.DoUndo(undo.GetLastGroup("Undo")));
    // The refused group moves no element at all: a keeps its new left of 15, and no record leaves
    // the undo list.
    EXPECT_EQ(a->DataRecord.Left, 15);
    EXPECT_EQ(undo.UndoList().size(), records);
}

TEST_F(UndoFixture, HistoryRowsTakeThatManyGroupsNewestFirst) {
    TWatchModel* a = Create(10);
    editor.ChangeLock({a}, TLockChange::Lock);
    editor.SetLog({a}, true, 2);
    editor.Reshape({a}, {{50, 10, 40, 20}});
    // There is one row per group, newest first.
    EXPECT_EQ(undo.History(false), (QStringList{"Msg_Undo_Move_Objects", "Msg_Undo_Log_Objects", "Msg_Undo_Lock_Objects", "Msg_Undo_Create_Object"}));

    // UndoGroups(3) takes back the three newest groups, leaving only the creation.
    undo.UndoGroups(3);  // the third row
    EXPECT_EQ(undo.History(false), QStringList{"Msg_Undo_Create_Object"});
    EXPECT_EQ(undo.History(true), (QStringList{"Msg_Undo_Lock_Objects", "Msg_Undo_Log_Objects", "Msg_Undo_Move_Objects"})) << "the oldest undone on top";
    EXPECT_FALSE(a->DataRecord.Locked);
    EXPECT_FALSE(a->DataRecord.Log);
    EXPECT_EQ(a->DataRecord.ChartYAxis, 1) << "the log action's axis comes back with it";

    // Redoing one group reapplies the oldest undone one, the lock.
    undo.RedoGroups(1);
    EXPECT_TRUE(a->DataRecord.Locked);
    editor.Reshape({a}, {{70, 10, 40, 20}});
    EXPECT_TRUE(undo.RedoList().empty()) << "a new action empties the redo history";
    // With an empty redo list there is no last redo group, which is reported as -1.
    EXPECT_EQ(undo.GetLastGroup("Redo"), -1);
}

TEST_F(UndoFixture, ExchangesRestoreTheNamedFieldsAndWhatTheirNamesContain) {
    // Registers a shared list with ID 7, so that a ValueDescriptionId of 7 has a list to refer to.
    TValueDescriptionListPtr seven = std::make_shared<TValueDescriptionList>();
    seven->ID = 7;
    shared.UpdateGeneralValueDescriptionList(7, seven);
    struct TCase {
        const char* name;
        std::function<void(TSetData&)> change;
        std::function<void(const TSetData&, const TSetData&)> check;  // (after undo, before)
    };
    const TCase cases[] = {
        {"BusAddress brings Address, nothing else",
         [](TSetData& r) { r.BusAddress = 5, r.Address = 0x300, r.Description = "new"; },
         [](const TSetData& now, const TSetData& before) {
             EXPECT_EQ(now.BusAddress, before.BusAddress);
             EXPECT_EQ(now.Address, before.Address);
         }},
        {"Pen Width brings Width", [](TSetData& r) { r.Pen.Width = 4, r.Width = 90; },
         [](const TSetData& now, const TSetData&) {
             EXPECT_EQ(now.Pen.Width, 1);
             EXPECT_EQ(now.Width, 40);
         }},
        {"own lines come back with ListID",
         [](TSetData& r) {
             r.ValueDescriptionId = 7;
         },
         [](const TSetData& now, const TSetData&) {
             EXPECT_EQ(now.ValueDescriptionId, -1);
             EXPECT_FALSE(now.GeneralValueDescriptionList.IsShared());
             EXPECT_EQ(now.GeneralValueDescriptionList->ValueList, QStringList{"1=on"});
         }},
    };
    for (const TCase& c : cases) {
        // Each case makes a new element at left 10 with its own line "1=on"; group -1 leaves the
        // update as the only undoable step.
        TSetData record = Watch(10);
        record.GeneralValueDescriptionList->ValueList = QStringList{"1=on"};
        TWatchModel* element = elements.CreateObject(record, -1);
        // Set true so that the last check can see whether an undo or redo cleared it.
        element->AddressLoaded = true;
        TSetData before;
        GetRecord(*element, before);
        TSetData changed = before;
        c.change(changed);
        // The names of the changed fields are what the update records and what undo exchanges,
        // together with the fields they bring along.
        const QString names = CompareRecord(before, changed);
        elements.UpdateObject(*element, changed, undo.BeginGroup(), names, before);
        TSetData after;
        GetRecord(*element, after);
        // Cleared so that the check below sees only the undo's effect on the modified flag.
        screen.modified = false;
        ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("Undo"))) << c.name;
        c.check(element->DataRecord, before);
        EXPECT_EQ(element->DataRecord.Description, before.Description) << c.name;
        EXPECT_TRUE(screen.modified) << c.name << ": undo marks the project modified";
        ASSERT_TRUE(undo.DoRedo(undo.GetLastGroup("Redo"))) << c.name;
        // An empty CompareRecord result means redo rebuilt exactly the record that the update had
        // left.
        EXPECT_EQ(CompareRecord(element->DataRecord, after), QString()) << c.name;
    }
    // The front element is the first case's, whose BusAddress changed; its AddressLoaded, set true
    // at creation, must be false again.
    EXPECT_FALSE(active.front()->AddressLoaded) << "a watch that moved device is resolved again";
}

TEST_F(UndoFixture, UndoOfASharedListsLinesRestoresThem) {
    auto list = std::make_shared<TValueDescriptionList>();
    list->ID = 3;
    list->ValueList = QStringList{"0=off"};
    shared.UpdateGeneralValueDescriptionList(3, list);
    TSetData record = Watch(10);
    record.ValueDescriptionId = 3;
    TWatchModel* element = elements.CreateObject(record, -1);
    TSetData before;
    GetRecord(*element, before);
    TSetData changed = before;
    changed.GeneralValueDescriptionList->ValueList = QStringList{"0=aus"};
    // Both the changed record and the registered list now hold the new line, so the undo has to
    // write the old lines back into the shared list object itself.
    list->ValueList = QStringList{"0=aus"};  // the editor changed the shared lines in place
    // The changed names are given by hand here rather than by CompareRecord.
    elements.UpdateObject(*element, changed, undo.BeginGroup(), QStringLiteral("valuelist, "), before);
    ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("Undo")));
    EXPECT_EQ(list->ValueList, QStringList{"0=off"});
}

TEST_F(UndoFixture, PositionsAreKeptOnTheProjectScreenAcrossScrolling) {
    TWatchModel* a = Create(100);
    // Positions are compared in project coordinates: at scroll 60, project left 150 shows as 90.
    editor.Reshape({a}, {{150, 10, 40, 20}});
    ScrollTo(60, 0);
    ASSERT_EQ(a->DataRecord.Left, 90);
    ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("Undo")));
    EXPECT_EQ(a->DataRecord.Left, 40) << "project left 100 seen from scroll position 60";
    ScrollTo(0, 0);
    ASSERT_TRUE(undo.DoRedo(undo.GetLastGroup("Redo")));
    EXPECT_EQ(a->DataRecord.Left, 150);

    // Deleted while scrolled, brought back at another scroll position.
    ScrollTo(100, 0);
    // The element is deleted while it shows at left 50, that is project left 150 seen from 100.
    elements.DeleteObject(*a, undo.BeginGroup());
    ScrollTo(30, 0);
    ASSERT_TRUE(undo.DoUndo(undo.GetLastGroup("Undo")));
    // Restored at project left 150, it shows as 120 from scroll position 30.
    EXPECT_EQ(active.front()->DataRecord.Left, 120);
}

TEST_F(UndoFixture, OutsideTheEditorNothingIsRecordedOrApplied) {
    TWatchModel* a = Create(10);
    // Outside editor mode the creation group is not reported, and the reshape below takes no
    // record: back in editor mode, the last group is still 0.
    screen.editorMode = false;
    EXPECT_EQ(undo.GetLastGroup("Undo"), -1);
    editor.Reshape({a}, {{20, 10, 40, 20}});
    EXPECT_FALSE(undo.DoUndo(0));
    screen.editorMode = true;
    EXPECT_EQ(undo.GetLastGroup("Undo"), 0);
    EXPECT_EQ(undo.GetLastGroup("other"), -1);
    // One recorded reshape is undone, so the redo list holds one group before Clear drops both
    // histories.
    editor.Reshape({a}, {{30, 10, 40, 20}});
    undo.UndoGroups(1);
    ASSERT_FALSE(undo.RedoList().empty());
    elements.Clear();  // a new or opened project
    EXPECT_TRUE(undo.UndoList().empty());
    EXPECT_TRUE(undo.RedoList().empty());
    EXPECT_EQ(undo.History(false), QStringList());
}

TEST_F(UndoFixture, AHeldArrowIsOneGroupAndAKeyThatMovesNothingRecordsNothing) {
    TWatchModel* a = Create(0);
    const TScreenBounds bounds{0, 800, 0, 600};
    const QSize screenSize(800, 600);
    // At left 0 the left arrow moves nothing, so it returns false and adds no group.
    EXPECT_FALSE(editor.Arrow({a}, TArrow::Left, false, false, {}, bounds, screenSize));
    EXPECT_EQ(undo.History(false), QStringList{"Msg_Undo_Create_Object"});
    editor.Arrow({a}, TArrow::Right, false, false, {}, bounds, screenSize);
    // The four presses with the fourth flag set join the first press's group, so five one-pixel
    // steps give left 5 under a single move row.
    for (int i = 0; i < 4; ++i) editor.Arrow({a}, TArrow::Right, false, true, {}, bounds, screenSize);
    // With the third flag set the key resizes instead of moving, which makes its own resize group.
    editor.Arrow({a}, TArrow::Down, true, false, {}, bounds, screenSize);
    EXPECT_EQ(undo.History(false), (QStringList{"Msg_Undo_Resize_Objects", "Msg_Undo_Move_Objects", "Msg_Undo_Create_Object"}));
    EXPECT_EQ(a->DataRecord.Left, 5);
    // Two undo steps take back the resize and the whole five-pixel move.
    undo.UndoGroups(2);
    EXPECT_EQ(a->DataRecord.Left, 0);
    EXPECT_EQ(a->DataRecord.Height, 20);

    QString message;
    // A width of 2 is refused with a message naming the coordinate; a width of 64 is applied and
    // recorded.
    EXPECT_FALSE(editor.EnterCoordinate({a}, TCoordinate::Width, "2", {800, 600}, message));
    EXPECT_EQ(message, QStringLiteral("Bad value of coordinate (width): 2"));
    EXPECT_TRUE(editor.EnterCoordinate({a}, TCoordinate::Width, "64", {800, 600}, message));
    undo.UndoGroups(1);
    EXPECT_EQ(a->DataRecord.Width, 40) << "coordinate entries are undoable";
}

}  // namespace
}  // namespace orvane::testing
