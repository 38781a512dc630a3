/*
 * Checks how formula references between watches are resolved, corrected and followed when copying.
 * A reference names a watch by its Reference text and its WatchID. The fixture builds watches on
 * one screen, all at bus address 5, and serves that device's RAM from a fake cache. The tests
 * cover reading a referenced value by selector, renaming references whose target's ID changed,
 * pulling referenced watches into a copy selection, and reporting references to watches that are
 * not on the screen. Messages sent to the host's error callback are collected in errors so tests
 * can count them.
 */
#include "TestWatches.h"
#include "watches/FormulaReferences.h"
#include "watches/WatchReference.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// The bus cache of one device: RAM bytes by address; other memories fail.
class FakeCache : public TCacheReader {
public:
    // Bytes served by ReadCache. Any address not present here reads as zero.
    std::map<std::uint32_t, std::uint8_t> ram;
    // Start address of each served read, in call order.
    std::vector<std::uint32_t> reads;

    bool ReadCache(int memoryType, std::uint32_t device, std::uint32_t address, int length,
                   std::uint8_t* bytes) override {
        // Only memory type 0 of device 5 is served. Any other request returns false and is not
        // recorded.
        if (memoryType != 0 || device != 5)
            return false;
        reads.push_back(address);
        // Reads byte by byte, so one read may span set and unset addresses. For example, address
        // 0x104 with length 2 yields 0x12 then 0x34.
        for (int i = 0; i < length; ++i) bytes[i] = ram.count(address + i) ? ram[address + i] : 0;
        return true;
    }
};

class ReferencesTest : public testing::Test {
protected:
    // Each watch is owned by a unique_ptr in watches, so it keeps its address while active holds a
    // raw pointer to it. The returned reference therefore stays valid across later Add calls.
    TWatchModel& Add(const QString& reference, int id, const QString& type = WatchType::RamValue) {
        watches.push_back(std::make_unique<TWatchModel>(test::MakeWatch(type)));
        TWatchModel& watch = *watches.back();
        watch.DataRecord.Reference = reference;
        watch.DataRecord.WatchID = id;
        watch.DataRecord.BusAddress = 5;
        active.append(&watch);
        return watch;
    }

    std::vector<std::unique_ptr<TWatchModel>> watches;
    TWatchList active;
    FakeCache cache;
    QStringList errors;
    // The error callback appends each message to errors, which the tests then count.
    TReferenceHost host{{}, {}, [this](const QString& text) { errors << text; }};
};

TEST_F(ReferencesTest, ReadsBoundVariablesBySelector) {
    TWatchModel& temperature = Add(QStringLiteral("T_BOILER"), 1);
    temperature.DataRecord.Address = 0x100;
    temperature.DataRecord.ArrayLength = 2;
    temperature.ResultOffset = 4;
    temperature.ResultOutput = 45.5;
    TWatchModel& flag = Add(QStringLiteral("F_PUMP"), 2, WatchType::Flag);
    flag.DataRecord.Address = 13;  // byte 0x21, bit 5
    TWatchModel& number = Add(QStringLiteral("N_HOURS"), 3);
    number.DataRecord.Address = 0x200;
    number.DataRecord.ArrayLength = 2;
    number.DataRecord.InterpretArrAsNr = true;
    // 0x104 and 0x105 are T_BOILER's bytes shifted by its ResultOffset of 4. 0x21 has only bit 5
    // set, so F_PUMP reads 1. 0x200 and 0x201 are N_HOURS read as one number.
    cache.ram = {{0x104, 0x12}, {0x105, 0x34}, {0x21, 0x20}, {0x200, 0x01}, {0x201, 0x02}};

    TWatchModel& reader = Add(QStringLiteral("READER"), 9);
    TSetData& r = reader.DataRecord;
    // Each case sets the reader's OutputY reference, selector and byte number. -1 marks a lookup
    // that found nothing usable; nullopt marks one the caller must treat as an error. N_HOURS
    // gives 258, its bytes 0x01 and 0x02 taken high byte first (1*256+2).
    struct {
        QString reference, result;
        int byteNr;
        std::optional<double> value;
    } cases[] = {
        {MakeWatchReference("T_BOILER", 1), "Buffer", 1, 0x12},  // offset-adjusted location
        {MakeWatchReference("T_BOILER", 1), "Buffer", 2, 0x34},
        {MakeWatchReference("T_BOILER", 1), "Offset", -1, 4},
        {MakeWatchReference("T_BOILER", 1), "Output", -1, 45.5},
        {MakeWatchReference("T_BOILER", 1), "-", -1, 45.5},
        {MakeWatchReference("T_BOILER", 1), "Other", -1, -1},
        {MakeWatchReference("F_PUMP", 2), "Buffer", 1, 1},  // the bit, never the byte
        {MakeWatchReference("N_HOURS", 3), "Buffer", 1, 258},
        {MakeWatchReference("T_BOILER", 8), "Output", -1, -1},  // not on the screen
        {"-", "Output", -1, -1},
        {"-=-", "Output", -1, -1},
        {"T_BOILER   id = seven", "Output", -1, std::nullopt},  // no number: the caller's error
        {MakeWatchReference("T_BOILER", 1), "Buffer", -1, std::nullopt},  // unset byte number
    };
    // The references take their bytes only from the fake cache given here.
    TFormulaReferences references(active, cache, TSessionAddressing{1, 0});
    for (const auto& c : cases) {
        r.OutputYRef = c.reference;
        r.OutputYResult = c.result;
        r.OutputYByteNr = c.byteNr;
        EXPECT_EQ(references.GetValueFormula(reader, QStringLiteral("Output"), QStringLiteral("Y")),
                  c.value)
            << c.reference.toStdString() << " " << c.result.toStdString();
    }
    // Pointer gives 0x12, the first offset-adjusted byte. It does not use OutputYByteNr, which the
    // last case left at -1 (a value that makes Buffer fail).
    r.ArrayPointer = MakeWatchReference("T_BOILER", 1);
    EXPECT_EQ(references.GetValueFormula(reader, QStringLiteral("Pointer"), {}), 0x12);
    // No Input X reference was set, and the result is -1.
    EXPECT_EQ(references.GetValueFormula(reader, QStringLiteral("Input"), QStringLiteral("X")), -1);
}

// T_BOILER now carries ID 9 while USER still refers to ID 7, so references are corrected by name
// to the ID now on the screen.
TEST_F(ReferencesTest, RenumberedWatchesAreFoundAgain) {
    Add(QStringLiteral("T_BOILER"), 9);
    TWatchModel& user = Add(QStringLiteral("USER"), 2);
    user.DataRecord.OutputXRef = MakeWatchReference("T_BOILER", 7);
    user.DataRecord.InputZRef = MakeWatchReference("T_BOILER", 7);
    user.DataRecord.OffsetYRef = MakeWatchReference("USER", 2);
    user.DataRecord.OutputYRef = MakeWatchReference("GONE", 1);
    user.DataRecord.ArrayPointer = MakeWatchReference("T_BOILER", 7);
    int modified = 0;
    // Counts each time the host is told the watches changed. Here that happens once for each of
    // the two corrected references.
    host.MarkModified = [&] { ++modified; };

    const QStringList lines = CheckAndCorrectFormulaReferences(active, host);
    EXPECT_EQ(user.DataRecord.OutputXRef, MakeWatchReference("T_BOILER", 9));
    EXPECT_EQ(user.DataRecord.InputZRef, MakeWatchReference("T_BOILER", 9));
    EXPECT_EQ(user.DataRecord.OffsetYRef, MakeWatchReference("USER", 2));
    EXPECT_EQ(user.DataRecord.OutputYRef,
              MakeWatchReference("GONE", 1));  // nothing of that name: kept
    EXPECT_EQ(user.DataRecord.ArrayPointer,
              MakeWatchReference("T_BOILER", 7));      // not a formula reference
    EXPECT_EQ(user.DataRecord.OffsetXRef, QString());  // unset references become empty
    // A header at index 0, the two corrections at 1 and 2, Done! at 3, and one further line.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("Corrected T_BOILER   id = 7 to T_BOILER   id = 9"));
    EXPECT_EQ(lines[3], QStringLiteral("Done!"));
    EXPECT_EQ(modified, 2);

    // A second pass finds nothing left to correct and reports only the header and Done!.
    EXPECT_EQ(CheckAndCorrectFormulaReferences(active, host),
              (QStringList{QStringLiteral("Check and correcting formula references..."),
                           QStringLiteral("Done!")}));
    // A reference whose ID is not a number comes back unchanged. After both passes and this call,
    // the error callback has fired once in total.
    EXPECT_EQ(CorrectReference(QStringLiteral("X   id = ?"), active, host),
              QStringLiteral("X   id = ?"));
    EXPECT_EQ(errors.size(), 1);
}

// Copying TOP must also bring MIDDLE, which TOP refers to, and BASE, which MIDDLE refers to,
// appended in that order after the selection. The static label's reference to a missing watch is
// set to - instead of failing the copy.
TEST_F(ReferencesTest, CopiesCarryTheWatchesTheyReferTo) {
    TWatchModel& base = Add(QStringLiteral("BASE"), 1);
    TWatchModel& middle = Add(QStringLiteral("MIDDLE"), 2);
    middle.DataRecord.OutputXRef = MakeWatchReference("BASE", 1);
    TWatchModel& top = Add(QStringLiteral("TOP"), 3);
    top.DataRecord.OutputYRef = MakeWatchReference("MIDDLE", 2);
    top.DataRecord.OffsetXRef = QString();  // emptied by a correction: not a reference
    TWatchModel label = test::MakeWatch(WatchType::StaticText);
    label.DataRecord.OutputXRef = MakeWatchReference("MISSING", 4);

    TWatchList selection{&label, &top};
    EXPECT_TRUE(AddReferencedWatchesToCopy(selection, active, host));
    EXPECT_EQ(selection, (TWatchList{&label, &top, &middle, &base}));
    EXPECT_TRUE(middle.DataRecord.CopiedForRelatedReference);
    EXPECT_TRUE(base.DataRecord.CopiedForRelatedReference);
    // Only watches added because of a reference are flagged; TOP was part of the original
    // selection.
    EXPECT_FALSE(top.DataRecord.CopiedForRelatedReference);
    EXPECT_EQ(label.DataRecord.OutputXRef, QStringLiteral("-"));
    EXPECT_TRUE(errors.isEmpty());

    // pasted on the same screen, only the selected watch is created again
    EXPECT_TRUE(SkipOnPaste(middle.DataRecord, active));
    EXPECT_FALSE(SkipOnPaste(top.DataRecord, active));
    // A flagged copy whose Reference is not on the active screen is still pasted.
    TSetData elsewhere = middle.DataRecord;
    elsewhere.Reference = QStringLiteral("NOT_HERE");
    EXPECT_FALSE(SkipOnPaste(elsewhere, active));
}

// Unlike the static label above, a missing reference in a value watch fails the copy. The
// selection is left as it was and one error is reported.
TEST_F(ReferencesTest, AMissingReferenceIsReportedNotFollowed) {
    TWatchModel& top = Add(QStringLiteral("TOP"), 3);
    top.DataRecord.InputXRef = MakeWatchReference("MISSING", 4);
    TWatchList selection{&top};
    EXPECT_FALSE(AddReferencedWatchesToCopy(selection, active, host));
    EXPECT_EQ(selection.size(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
        QStringLiteral("Cannot find watch with Reference MISSING on the current")));
}

}  // namespace
}  // namespace orvane
