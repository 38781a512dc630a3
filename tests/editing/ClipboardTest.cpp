// The clipboard payload (encoding, refusing foreign bytes), copying a selection with the
// watches it refers to, cut waiting for a whole payload, and deleting the selection.
#include "ClipboardFixture.h"

#include "project/WatchLine.h"

namespace orvane::testing {
namespace {

// Two bytes per character, the low byte first.
QByteArray Utf16(const QString& text) {
    // Builds the expected bytes by hand rather than through the codec under test: each UTF-16 unit
    // is split low byte then high byte, so U+00E9 gives E9 then 00.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// A single line is written as the mark "1" and the line with no terminator. Several lines get the
// mark "2", and each line, the last included, ends with the character 0x1F followed by a comma.
TEST(ClipboardPayload, IsUtf16LittleEndianWithTheCountMarkAndLineEnds) {
    const TClipboardPayload single{false, {QStringLiteral("ram value,A")}};
    EXPECT_EQ(EncodeClipboardPayload(single), Utf16(QStringLiteral("1ram value,A")));
    EXPECT_EQ(DecodeClipboardPayload(EncodeClipboardPayload(single)), single);

    const TClipboardPayload multiple{true, {QStringLiteral("a,1"), QStringLiteral("b,\x00e9")}};
    const QByteArray bytes = EncodeClipboardPayload(multiple);
    EXPECT_EQ(bytes, Utf16(QStringLiteral("2a,1\x1f,b,\x00e9\x1f,")));
    EXPECT_EQ(DecodeClipboardPayload(bytes), multiple);
}

TEST(ClipboardPayload, RefusesWhatThisProgramNeverWrites) {
    // Each case breaks one rule the encoder keeps: an even byte count, a mark of 1 or 2, a line
    // end after each of several lines, and a size cap.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"odd byte count", Utf16(QStringLiteral("1ram value")) + 'x'},
        {"unknown first character", Utf16(QStringLiteral("3ram value"))},
        {"several without a line end", Utf16(QStringLiteral("2ram value,A"))},
        {"over 16 MiB", QByteArray("1\0", 2) + QByteArray(kMaxClipboardBytes, 'a')},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeClipboardPayload(c.bytes)) << c.name;
    // The cap is inclusive: the mark plus kMaxClipboardBytes - 2 filler bytes makes exactly
    // kMaxClipboardBytes and decodes. The case above is two bytes over and still even, so only its
    // size refuses it.
    EXPECT_TRUE(DecodeClipboardPayload(QByteArray("1\0", 2) + QByteArray(kMaxClipboardBytes - 2, 'a')));
}

TEST_F(ClipboardFixture, CopyCarriesReferencedWatchesWithoutMarkingTheScreen) {
    TWatchModel& source = Add(QStringLiteral("TEMP"), 1);
    TWatchModel& user = Add(QStringLiteral("FLOW"), 2);
    user.DataRecord.OutputXRef = Ref(QStringLiteral("TEMP"), 1);
    const TWatchList selection{&user};

    // The carried TEMP line comes first and the selected line after it. The carried flag is set on
    // the line only, never on the source model, and the scroll offset {5, 0} is applied so the
    // line holds project coordinates.
    const TClipboardPayload payload = BuildCopyPayload(selection, active, referenceHost, {5, 0});

    ASSERT_TRUE(payload.Multiple);
    ASSERT_EQ(payload.Lines.size(), 2);
    TSetData carried, copied;
    ASSERT_TRUE(LineToWatch(payload.Lines[0], carried, false, {}));
    ASSERT_TRUE(LineToWatch(payload.Lines[1], copied, false, {}));
    EXPECT_EQ(carried.Reference, QStringLiteral("TEMP"));
    EXPECT_TRUE(carried.CopiedForRelatedReference);
    EXPECT_FALSE(copied.CopiedForRelatedReference);
    EXPECT_EQ(copied.Left, 15);  // project coordinates
    EXPECT_FALSE(source.DataRecord.CopiedForRelatedReference);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ClipboardFixture, CopyWithAMissingReferenceReportsAndGoesOn) {
    TWatchModel& user = Add(QStringLiteral("FLOW"), 2);
    user.DataRecord.OffsetYRef = Ref(QStringLiteral("GONE"), 9);
    TMemoryClipboard clipboard;

    // The missing watch adds one error, but the copy still succeeds; with nothing carried, the
    // payload is a single line.
    EXPECT_TRUE(CopySelection({&user}, active, referenceHost, {}, clipboard));

    EXPECT_EQ(errors.size(), 1);
    const auto payload = DecodeClipboardPayload(*clipboard.Bytes);
    ASSERT_TRUE(payload);
    EXPECT_FALSE(payload->Multiple);
}

TEST_F(ClipboardFixture, DeleteTakesTheSelectionInOneGroupAndLeavesMarkedWatches) {
    TWatchModel& a = Add(QStringLiteral("A"), 1);
    TWatchModel& b = Add(QStringLiteral("B"), 2);
    TWatchModel& kept = Add(QStringLiteral("C"), 3);
    kept.DataRecord.CopiedForRelatedReference = true;
    screen.Selection = {&a, &b, &kept};

    // The watch flagged CopiedForRelatedReference is neither deleted nor counted, so 2 comes back
    // and it stays active and selected. Both deletions share undo group 4, recorded B before A.
    EXPECT_EQ(DeleteSelectedObjects(screen.Selection, elements, 4), 2);

    EXPECT_EQ(active, TWatchList{&kept});
    EXPECT_EQ(screen.Selection, TWatchList{&kept});
    EXPECT_EQ(undo.Records, (QStringList{"4 Deleted 2", "4 Deleted 1"}));
}

TEST_F(ClipboardFixture, CutDeletesOnlyOnceTheWholePayloadIsStored) {
    TWatchModel& a = Add(QStringLiteral("A"), 1);
    TMemoryClipboard clipboard;
    clipboard.Refuse = true;
    // Cut as the window runs it: copy, and delete only when the copy is whole.
    const auto cut = [&] {
        // && short-circuits, so the delete runs only after CopySelection reports the payload
        // stored; with Refuse set the watch survives.
        return CopySelection({&a}, active, referenceHost, {}, clipboard) &&
               DeleteSelectedObjects({&a}, elements, 0) == 1;
    };
    EXPECT_FALSE(cut());
    EXPECT_EQ(active.size(), 1);
    clipboard.Refuse = false;
    EXPECT_TRUE(cut());
    EXPECT_TRUE(active.isEmpty());
}

}  // namespace
}  // namespace orvane::testing
