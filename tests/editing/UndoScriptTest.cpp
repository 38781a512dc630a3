// Random editing scripts against the element lists: undoing everything gives the first
// screen, redoing everything the last, whatever was created, moved, changed, deleted,
// scrolled, undone and redone in between.
#include "UndoFixture.h"

#include <random>

namespace orvane::testing {
namespace {

// What a screen shows, in list order.
QStringList ScreenOf(const TWatchList& active, const TWatchList& passive) {
    // The active list's rows come before the passive list's, so a change in either list's order or
    // in any of the ten formatted fields changes the result; fields not formatted here, such as
    // ChartYAxis or Pen, are not compared.
    QStringList rows;
    for (const TWatchList* list : {&active, &passive})
        for (const TWatchModel* e : *list) {
            const TSetData& r = e->DataRecord;
            rows << QStringLiteral("%1 %2 %3,%4 %5x%6 L%7 G%8 %9 %10")
                        .arg(r.WatchType)
                        .arg(r.WatchID)
                        .arg(r.Left)
                        .arg(r.Top)
                        .arg(r.Width)
                        .arg(r.Height)
                        .arg(r.Locked)
                        .arg(r.Log)
                        .arg(r.Description)
                        .arg(r.BusAddress);
        }
    return rows;
}

// Adds random picking and random actions to the fixture; the generator is passed in, so each seed
// replays the same script.
struct UndoScriptTest : UndoFixture {
    TWatchList Pick(std::mt19937& random) {
        // Every element of both lists is picked with a chance of one in three, so the pick may be
        // empty, and then delete, arrow, lock, log and change act on nothing.
        TWatchList all = active + passive;
        TWatchList picked;
        for (TWatchModel* e : all)
            if (random() % 3 == 0)
                picked << e;
        return picked;
    }

    void Act(std::mt19937& random) {
        const TWatchList picked = Pick(random);
        // Cases 6 and 7 undo up to two groups and redo at most one, so a script tends to leave
        // groups undone, and the redo list is exercised too.
        switch (random() % 9) {
            case 0: {
                // Up to three creations share one group, so a single undo step removes all of them
                // together.
                const int group = undo.BeginGroup();
                for (unsigned i = 0, n = 1 + random() % 3; i < n; ++i)
                    elements.CreateObject(Watch(static_cast<int>(random() % 500),
                                                random() % 2 ? WatchType::RamValue : WatchType::StaticText),
                                          group);
                break;
            }
            case 1: {
                const int group = undo.BeginGroup();
                for (TWatchModel* e : picked) elements.DeleteObject(*e, group);
                break;
            }
            case 2:
                // The direction and the second flag vary; the grid, bounds and 800 by 600 screen
                // size stay the same on every call.
                editor.Arrow(picked, TArrow(random() % 4), random() % 2, false, {10, true},
                             {0, 800, 0, 600}, {800, 600});
                break;
            case 3:
                editor.ChangeLock(picked, TLockChange::Invert);
                break;
            case 4:
                editor.SetLog(picked, random() % 2, 2);
                break;
            case 5:
                // Scrolling takes no group; the test scrolls back to 0,0 before each snapshot so
                // that positions are compared in one frame.
                ScrollTo(static_cast<int>(random() % 100), static_cast<int>(random() % 100));
                break;
            case 6:
                undo.UndoGroups(static_cast<int>(random() % 3));
                break;
            case 7:
                undo.RedoGroups(static_cast<int>(random() % 2));
                break;
            default:
                for (TWatchModel* e : picked) {
                    TSetData old;
                    GetRecord(*e, old);
                    TSetData changed = old;
                    changed.Description = QString::number(random() % 100);
                    changed.BusAddress = random() % 4;
                    // Each picked element gets its own group, and CompareRecord names the fields
                    // that differ between the old and the changed record.
                    elements.UpdateObject(*e, changed, undo.BeginGroup(), CompareRecord(old, changed), old);
                }
                break;
        }
    }
};

TEST_F(UndoScriptTest, UndoAllGivesTheFirstScreenAndRedoAllTheLast) {
    // The same depth holds for all fifty seeds; undoing everything must reach the first screen, so
    // no script may make trimming drop a group.
    undo.SetUndoDepth(100);
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 random(seed);
        // Each seed starts from empty lists, an empty history and scroll position 0,0.
        elements.Clear();
        undo.DeleteAllGroups();
        ScrollTo(0, 0);
        // Four elements at lefts 0, 50, 100 and 150 are created with group -1, so they take no
        // undo record and undo can never remove them.
        for (int i = 0; i < 4; ++i) elements.CreateObject(Watch(50 * i), -1);
        const QStringList first = ScreenOf(active, passive);
        for (int step = 0; step < 40; ++step) Act(random);
        // Redoing whatever the script left undone gives the last screen, taken at scroll 0,0 like
        // the first one.
        undo.RedoGroups(1000);
        ScrollTo(0, 0);
        const QStringList last = ScreenOf(active, passive);

        // 1000 exceeds any group count a script can make, so this undoes everything and must leave
        // the undo list empty.
        undo.UndoGroups(1000);
        EXPECT_TRUE(undo.UndoList().empty()) << "seed " << seed;
        EXPECT_EQ(ScreenOf(active, passive), first) << "seed " << seed;
        undo.RedoGroups(1000);
        EXPECT_TRUE(undo.RedoList().empty()) << "seed " << seed;
        EXPECT_EQ(ScreenOf(active, passive), last) << "seed " << seed;
    }
}

}  // namespace
}  // namespace orvane::testing
