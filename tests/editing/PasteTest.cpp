// Pasting: new IDs and references that follow the pasted watches, carried watches that
// are already on the screen, where the watches land, value lists from another project,
// and payloads that must create nothing.
#include "ClipboardFixture.h"

#include "project/WatchLine.h"

namespace orvane::testing {
namespace {

struct PasteTest : ClipboardFixture {
    // Copies the watches, then empties the screen unless `keep`.
    TClipboardPayload Copy(const TWatchList& selection) {
        // A zero scroll offset, so the lines carry the models' own positions.
        return BuildCopyPayload(selection, active, referenceHost, {});
    }
    TPasteResult Paste(const TClipboardPayload& payload, const TPastePlacement& placement = {}) {
        // The first free ID comes from the element list, and creation runs under undo group 3. A
        // failed plan fails the expectation and yields an empty result.
        const auto plan = PlanPaste(payload, Context(), placement, elements.GenerateWatchID());
        EXPECT_TRUE(plan);
        lastForeign = plan ? plan->ForeignReferenceFields : QStringList{};
        return plan ? CreatePastedWatches(*plan, elements, 3) : TPasteResult{};
    }
    // Foreign reference fields of the latest plan, empty when it failed.
    QStringList lastForeign;
};

TEST_F(PasteTest, SinglePasteRefersToItselfUnderItsNewIdAndNamesForeignFields) {
    Add(QStringLiteral("OTHER"), 7);
    TWatchModel& original = Add(QStringLiteral("TEMP"), 8);
    original.DataRecord.OutputXRef = Ref(QStringLiteral("temp"), 8);
    original.DataRecord.InputXRef = Ref(QStringLiteral("TEMP"), 8);
    original.DataRecord.OffsetZRef = Ref(QStringLiteral("OTHER"), 7);

    // A copy carries OTHER along; a single line naming it comes from a copy that could
    // not find it.
    const TPasteResult result = Paste({false, {WatchToLine(original.DataRecord)}});

    ASSERT_EQ(result.Created.size(), 1);
    const TSetData& pasted = result.Created[0]->DataRecord;
    // With IDs 7 and 8 taken, the new watch gets 9. Each reference to its own old ID, whatever the
    // letter case of the name, becomes TEMP under 9, while OTHER's stays and OffsetZRef is
    // reported as foreign.
    EXPECT_EQ(pasted.WatchID, 9);
    EXPECT_EQ(pasted.OutputXRef, Ref(QStringLiteral("TEMP"), 9));
    EXPECT_EQ(pasted.InputXRef, Ref(QStringLiteral("TEMP"), 9));
    EXPECT_EQ(pasted.OffsetZRef, Ref(QStringLiteral("OTHER"), 7));
    EXPECT_EQ(lastForeign, QStringList{"OffsetZRef"});
    EXPECT_EQ(ErrorWatchFormulaText(lastForeign), QStringLiteral("Error Watch Formula! OffsetZRef; "));
    EXPECT_EQ(undo.Records, QStringList{"3 Created 9"});
}

TEST_F(PasteTest, CarriedWatchesArePastedAndEveryReferenceFollowsThem) {
    // A pasted Reference reads in capitals; the references to it keep their letters.
    TWatchModel& pointer = Add(QStringLiteral("Ptr"), 1);
    TWatchModel& user = Add(QStringLiteral("FLOW"), 2);
    user.DataRecord.OutputYRef = Ref(QStringLiteral("Ptr"), 1);
    user.DataRecord.ArrayPointer = Ref(QStringLiteral("Ptr"), 1);
    user.DataRecord.limitEditingWatch = Ref(QStringLiteral("Ptr"), 1);
    const TClipboardPayload payload = Copy({&user});
    // With the screen emptied, Ptr cannot be found, so the carried line is pasted rather than
    // skipped; it is created first and takes ID 1.
    elements.Clear();

    const TPasteResult result = Paste(payload);

    ASSERT_EQ(result.Created.size(), 2);
    const TSetData& carried = result.Created[0]->DataRecord;
    const TSetData& pasted = result.Created[1]->DataRecord;
    EXPECT_EQ(carried.Reference, QStringLiteral("PTR"));
    const QString carriedRef = Ref(QStringLiteral("PTR"), carried.WatchID);
    // All three reference fields, ArrayPointer and limitEditingWatch included, follow the carried
    // watch's new ID, and the pasted copy loses the carried flag.
    EXPECT_EQ(pasted.OutputYRef, carriedRef);
    EXPECT_EQ(pasted.ArrayPointer, carriedRef);
    EXPECT_EQ(pasted.limitEditingWatch, carriedRef);
    EXPECT_FALSE(carried.CopiedForRelatedReference);
    EXPECT_EQ(undo.Records, (QStringList{"3 Created 1", "3 Created 2"}));
    (void)pointer;
}

TEST_F(PasteTest, CarriedWatchesAlreadyOnTheScreenAreSkipped) {
    TWatchModel& pointer = Add(QStringLiteral("PTR"), 1, 0, 0);
    TWatchModel& user = Add(QStringLiteral("FLOW"), 2, 50, 60);
    user.DataRecord.OutputYRef = Ref(QStringLiteral("PTR"), 1);

    // PTR is still on screen with ID 1, so its carried line is skipped and FLOW keeps referring to
    // ID 1. Active then holds both originals plus one new watch.
    const TPasteResult result = Paste(Copy({&user}), {1, false, false, QPoint(100, 200)});

    ASSERT_EQ(result.Created.size(), 1);
    EXPECT_EQ(result.Created[0]->DataRecord.OutputYRef, Ref(QStringLiteral("PTR"), 1));
    // The group's corner is the kept watch's own place, not the skipped one's.
    EXPECT_EQ(result.Created[0]->DataRecord.Left, 100);
    EXPECT_EQ(result.Created[0]->DataRecord.Top, 200);
    EXPECT_EQ(active.size(), 3);
    (void)pointer;
}

TEST_F(PasteTest, WatchesLandAtTheCursorBesideTheOriginalsOrWhereTheyWere) {
    const struct {
        const char* name;
        TPastePlacement placement;
        QPoint first, second;
    } cases[] = {
        {"where they were", {}, {47, 30}, {107, 90}},
        {"cursor keeps the shape", {20, false, false, QPoint(333, 222)}, {333, 222}, {393, 282}},
        {"cursor snapped", {20, true, false, QPoint(333, 222)}, {320, 220}, {380, 280}},
        {"Paste button", {20, true, true, std::nullopt}, {67, 50}, {127, 110}},
        {"grid size 0 counts as 1", {0, true, true, std::nullopt}, {48, 31}, {108, 91}},
    };
    TWatchModel& a = Add(QStringLiteral("A"), 1, 47, 30);
    TWatchModel& b = Add(QStringLiteral("B"), 2, 107, 90);
    const TClipboardPayload payload = Copy({&a, &b});
    // A sits at (47, 30) and B at (107, 90). At the cursor the group keeps its 60 by 60 offset,
    // and snapping to 20 puts the corner at (320, 220). The Paste button without a cursor shifts
    // one grid step from the originals, unsnapped (47 + 20 = 67), and grid 0 shifts by 1.
    for (const auto& c : cases) {
        // Planning only, with 10 as the first new ID; this loop creates nothing.
        const auto plan = PlanPaste(payload, Context(), c.placement, 10);
        ASSERT_TRUE(plan) << c.name;
        ASSERT_EQ(plan->Records.size(), 2u);
        // Lines run from the last selected to the first.
        EXPECT_EQ(QPoint(plan->Records[1].Left, plan->Records[1].Top), c.first) << c.name;
        EXPECT_EQ(QPoint(plan->Records[0].Left, plan->Records[0].Top), c.second) << c.name;
    }
}

TEST_F(PasteTest, ScrolledScreenPastesAtProjectCoordinates) {
    screen.ScrollPosition = {100, 50};
    TWatchModel& a = Add(QStringLiteral("A"), 1, 200, 100);  // on screen at 100, 50
    // Pasting with the Paste button at grid 10 puts the copy 10 to the right of the original, in
    // both Left and OriginalLeft.
    const auto payload = BuildCopyPayload({&a}, active, referenceHost, screen.ScrollPosition);
    const TPasteResult result = Paste(payload, {10, false, true, std::nullopt});
    ASSERT_EQ(result.Created.size(), 1);
    EXPECT_EQ(result.Created[0]->DataRecord.OriginalLeft, a.DataRecord.OriginalLeft + 10);
    EXPECT_EQ(result.Created[0]->DataRecord.Left, a.DataRecord.Left + 10);
}

TEST_F(PasteTest, ValueListsFromAnotherProjectKeepTheirLines) {
    const QStringList carried{QStringLiteral("0=Off"), QStringLiteral("1=On")};
    const struct {
        const char* name;
        std::optional<QStringList> sharedLines;  // the target's shared list 3
        int expectedId;
        bool expectShared;
    } cases[] = {
        {"same lines: the shared list", carried, 3, true},
        {"other lines: its own list", QStringList{QStringLiteral("0=Auto")}, -1, false},
        {"no such list: its own list", std::nullopt, -1, false},
    };
    TSetData record;
    record.Reference = QStringLiteral("MODE");
    record.WatchID = 1;
    record.ValueDescriptionId = 3;
    record.GeneralValueDescriptionList->ValueList = carried;
    const TClipboardPayload payload{false, {WatchToLine(record)}};
    for (const auto& c : cases) {
        TValueDescriptionLists target;
        if (c.sharedLines) {
            auto list = std::make_shared<TValueDescriptionList>();
            list->ID = 3;
            list->ValueList = *c.sharedLines;
            target.UpdateGeneralValueDescriptionList(3, list);
        }
        // Each case builds its own target lists for the context. Only a list 3 with identical
        // lines is reused as shared; otherwise the watch gets its own list with ID -1, and its
        // lines are always the copied ones.
        const auto plan = PlanPaste(payload, {target, active, referenceHost}, {}, 5);
        ASSERT_TRUE(plan) << c.name;
        const TSetData& pasted = plan->Records.front();
        EXPECT_EQ(pasted.ValueDescriptionId, c.expectedId) << c.name;
        EXPECT_EQ(pasted.GeneralValueDescriptionList.IsShared(), c.expectShared) << c.name;
        EXPECT_EQ(pasted.GeneralValueDescriptionList->ValueList, carried) << c.name;
    }
}

TEST_F(PasteTest, MalformedOrOversizedLinesCreateNothing) {
    TSetData good;
    good.Reference = QStringLiteral("GOOD");
    good.WatchID = 1;
    // A line from the good record with one field changed.
    const auto with = [&](auto change) {
        TSetData record = good;
        change(record);
        return WatchToLine(record);
    };
    // Each bad line is paired with a good one. The malformed case swaps the first ",-1," in the
    // line for ",x1,", and the rest push a length, size, font, pen or text past what planning
    // accepts.
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"no watch type", QStringLiteral("not a watch,A,B")},
        {"malformed number", WatchToLine(good).replace(QStringLiteral(",-1,"), QStringLiteral(",x1,"))},
        {"array length", with([](TSetData& r) { r.ArrayLength = 1 << 20; })},
        {"negative width", with([](TSetData& r) { r.Width = -5; })},
        {"huge element", with([](TSetData& r) { r.Height = 1'000'000; })},
        {"font size", with([](TSetData& r) { r.Font.Size = 5000; })},
        {"pen width", with([](TSetData& r) { r.Pen.Width = 1000; })},
        {"long text", with([](TSetData& r) { r.FormulaOutput = QString(5000, QLatin1Char('x')); })},
    };
    for (const auto& c : cases) {
        const TClipboardPayload payload{true, {WatchToLine(good), c.line}};
        EXPECT_FALSE(PlanPaste(payload, Context(), {}, 2)) << c.name;
    }
    // Two identical good lines still plan, so a repeated ID is no error here; PlanPaste only
    // plans, so the screen stays empty.
    EXPECT_TRUE(PlanPaste({true, {WatchToLine(good), WatchToLine(good)}}, Context(), {}, 2));
    EXPECT_TRUE(active.isEmpty());
}

}  // namespace
}  // namespace orvane::testing
