// Real element lists under the undo manager, with a screen that records what it was
// told and can scroll.
#pragma once

#include "editing/ScreenEditor.h"
#include "editing/Undo.h"
#include "mainwindow/ProjectFlow.h"
#include "watches/WatchTypes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace orvane::testing {

// A fake screen acting as element and undo host: it counts rebuilds and history changes, and
// GroupApplied keeps each touched list and marks the screen modified.
class TUndoTestScreen : public TElementHost, public TUndoHost {
public:
    TScrollPosition Scroll() override { return scroll; }
    void MarkModified() override { modified = true; }
    void RebuildRequests() override { ++rebuilds; }
    bool EditorMode() override { return editorMode; }
    void GroupApplied(const std::vector<TWatchModel*>& touched) override {
        applied.push_back(touched);
        MarkModified();
    }
    void HistoriesChanged() override { ++historyChanges; }

    TScrollPosition scroll;
    bool editorMode = true;
    bool modified = false;
    int rebuilds = 0;
    int historyChanges = 0;
    std::vector<std::vector<TWatchModel*>> applied;
};

struct UndoFixture : ::testing::Test {
    // Members are built in declaration order, so the relay exists before the element list holding
    // it and undo comes after; the relay is pointed at undo once all are built.
    UndoFixture() { relay.Target = &undo; }

    TSetData Watch(int left, const QString& type = WatchType::RamValue) {
        TSetData record;
        record.WatchType = type;
        record.Left = left;
        record.Top = 10;
        record.Width = 40;
        record.Height = 20;
        return record;
    }
    // One element created as one action.
    TWatchModel* Create(int left, const QString& type = WatchType::RamValue) {
        // Each call opens its own undo group, so every element is a separate action to undo.
        return elements.CreateObject(Watch(left, type), undo.BeginGroup());
    }
    // The fake screen scrolls: every element's screen position follows.
    void ScrollTo(int x, int y) {
        // Shifts elements by the change in scroll: from (0, 0) to (30, 0), Left 50 becomes 20. The
        // old scroll must be read before it is replaced.
        for (TWatchList* list : {&active, &passive})
            for (TWatchModel* element : *list) {
                element->DataRecord.Left -= x - screen.scroll.X;
                element->DataRecord.Top -= y - screen.scroll.Y;
            }
        screen.scroll = {x, y};
    }
    QStringList Lefts() const {
        QStringList lefts;
        // Only the active list, in its order.
        for (const TWatchModel* element : active) lefts << QString::number(element->DataRecord.Left);
        return lefts;
    }

    TWatchList active, passive;
    TValueDescriptionLists shared;
    TUndoTestScreen screen;
    TUndoRelay relay;
    TWatchElements elements{active, passive, shared, relay, screen};
    TUndo undo{elements, screen};
    TScreenEditor editor{undo, elements};
};

}  // namespace orvane::testing
