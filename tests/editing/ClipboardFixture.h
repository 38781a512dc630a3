// A screen without widgets for the clipboard tests: element lists, shared value lists,
// an undo sink and a host that takes deleted watches out of the selection.
#pragma once

#include "editing/Clipboard.h"
#include "editing/Paste.h"
#include "watches/WatchElements.h"
#include "watches/WatchReference.h"
#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

namespace orvane::testing {

// Each undo call becomes one "group changed WatchID" string in Records, so tests can compare plain
// text; the element and the unnamed text argument are not kept.
class TClipboardUndo : public TUndoSink {
public:
    void AddUndoRecord(int group, const QString&, TWatchModel&, const QString& changed,
                       const TSetData& record) override {
        Records << QStringLiteral("%1 %2 %3").arg(group).arg(changed).arg(record.WatchID);
    }
    QStringList Records;
};

class TClipboardScreen : public TElementHost {
public:
    TScrollPosition Scroll() override { return ScrollPosition; }
    // Removes every pointer to the element from Selection, so a deleted watch does not stay
    // selected.
    void ElementDeleting(TWatchModel& element) override { Selection.removeAll(&element); }
    TScrollPosition ScrollPosition;
    TWatchList Selection;
};

class TMemoryClipboard : public TClipboardStore {
public:
    // While Refuse is set, the write fails and any earlier Bytes stay as they were.
    bool SetPayload(const QByteArray& bytes) override {
        if (Refuse)
            return false;
        Bytes = bytes;
        return true;
    }
    // Stays an empty optional until a write is accepted.
    std::optional<QByteArray> Payload() override { return Bytes; }
    std::optional<QByteArray> Bytes;
    bool Refuse = false;
};

struct ClipboardFixture : ::testing::Test {
    TWatchList active, passive;
    TValueDescriptionLists shared;
    TClipboardUndo undo;
    TClipboardScreen screen;
    // Declared after the lists, undo sink and screen it is built from, because members are
    // constructed in declaration order.
    TWatchElements elements{active, passive, shared, undo, screen};
    QStringList errors;
    // Every error text the reference host reports is appended to errors.
    TReferenceHost referenceHost{{}, {}, [this](const QString& text) { errors << text; }};

    TWatchModel& Add(const QString& reference, int watchId, int left = 10, int top = 20,
                     const QString& type = WatchType::RamValue) {
        TSetData record;
        record.WatchType = type;
        record.Reference = reference;
        record.WatchID = watchId;
        record.Left = left;
        record.Top = top;
        // Dereferences whatever CreateObject returns for this record and the index -1.
        return *elements.CreateObject(record, -1);
    }
    TPasteContext Context() { return {shared, active, referenceHost}; }
};

inline QString Ref(const QString& reference, int watchId) {
    return MakeWatchReference(reference, watchId);
}

}  // namespace orvane::testing
