/*
 * Tests the comma-separated line form of a watch record. WatchToLine writes the line, and
 * LineToWatch reads it back in full or legacy form, naming the failing field when a line is
 * rejected. SampleRecord sets many fields away from their defaults and puts commas, tabs, quotes
 * and semicolons into texts and list entries, so a round trip goes through the escapes. ExpectSame
 * compares records through CompareRecord plus a few fields checked directly. The last test
 * corrects references against watches held by a standalone project host.
 */
#include "ProjectFixture.h"
#include "ProjectTestSupport.h"
#include "project/WatchLine.h"

namespace orvane {
namespace {

using test::LegacyLine;

// A record as a line gives it back: Reference in capitals, font names in lower case.
TSetData SampleRecord(const QString& type) {
    TSetData r;
    r.WatchType = type;
    r.Reference = QStringLiteral("T_FLOW");
    // The comma, tab and quotes make the writer use its escapes such as "/comma/" and "/tab/".
    r.Description = QStringLiteral("Flow, return\tand \"more\"");
    r.WatchID = 12;
    // Both addresses have more than four hex digits.
    r.Address = 0x1234;
    r.BusAddress = 0x12345;
    r.HideWatchDeviceNotOnBus = true;
    r.HideWatchForUserLevelLessThan = 3;
    r.SettableDeviceAddr = 1;
    r.ArrayLength = 2;
    r.XRamTable = true;
    r.OffsetYRef = QStringLiteral("A   id = 1");
    r.OffsetYResult = QStringLiteral("Buffer");
    r.OffsetYByteNr = 2;
    r.InterpretArrAsNr = true;
    r.InputAsTimeStampSince = 1970;
    r.LimitMin = 0.5;
    r.LimitMax = -12.25;
    r.limitEditingEnabled = true;
    r.limitEditingWatch = QStringLiteral("B   id = 4");
    r.Left = 10;
    r.Top = 20;
    r.OriginalLeft = 110;
    r.OriginalWidth = 90;
    r.Font = TFontData{QStringLiteral("tahoma"), -11, 8, 0x0000FF, 3};
    r.OriginalFontName = QStringLiteral("arial");
    r.Pen.Color = 0xFF00000F;
    r.Brush.Color = 0x123456;
    r.TextBox_Color = kColorWhite;
    r.CopiedForRelatedReference = true;
    r.ValueDescriptionId = -1;
    TValueDescriptionList& list = *r.GeneralValueDescriptionList;
    // Commas and semicolons inside entries have to be escaped, because the line uses both as
    // separators.
    list.ValueList = QStringList{"0=Off", "1=On, fan off", "2=a;b", "<0=Error"};
    list.ColorList = QStringList{"=0 808080", "=1 00FF00", ">1 0000FF"};
    list.UseRawValueInsteadOutputValue = true;
    return r;
}

TSetData ReadLine(const QString& line, bool legacy, const TValueDescriptionLists* shared = nullptr) {
    TSetData record;
    QString failure;
    // The second and third context members are the active watches and a reference host, both empty
    // here. On failure, the failure text is printed with the line.
    EXPECT_TRUE(LineToWatch(line, record, legacy, {shared, nullptr, {}}, &failure))
        << failure.toStdString() << ": " << line.toStdString();
    return record;
}

void ExpectSame(const TSetData& a, const TSetData& b) {
    // An empty text from CompareRecord means the two records match.
    EXPECT_EQ(CompareRecord(a, b), QString());
    EXPECT_EQ(a.OriginalLeft, b.OriginalLeft);
    EXPECT_EQ(a.OriginalWidth, b.OriginalWidth);
    EXPECT_EQ(a.OriginalFontName, b.OriginalFontName);
    EXPECT_EQ(a.CopiedForRelatedReference, b.CopiedForRelatedReference);
    EXPECT_EQ(a.GeneralValueDescriptionList->ColorList, b.GeneralValueDescriptionList->ColorList);
}

TEST(WatchLine, EveryTypeInBothVariants) {
    for (const QString& type : test::kAllWatchTypes) {
        SCOPED_TRACE(type.toStdString());
        const TSetData record = SampleRecord(type);
        // A full line must give the record back unchanged for every watch type.
        ExpectSame(ReadLine(WatchToLine(record), false), record);
        // A legacy line leaves what it lacks as the record held it.
        TSetData expected = record;
        // From a legacy line, these five fields come back with the values set here instead of the
        // sample's.
        expected.WatchID = -1;
        expected.SettableDeviceAddr = 0;
        expected.XRamTable = false;
        expected.OffsetYResult = kNoReference;
        expected.OffsetYByteNr = -1;
        ExpectSame(ReadLine(LegacyLine(record), true), expected);
    }
}

TEST(WatchLine, ProtectedTextsAndTheFieldsAsWritten) {
    const TSetData record = SampleRecord(WatchType::TextBox);
    // Field 70 is Left 10 plus 100, which gives 110. Field 71 is Top 20 plus 7, which gives 27.
    const QStringList fields = WatchToLine(record, 100, 7).split(',');
    EXPECT_EQ(fields[2], QStringLiteral("Flow/comma/ return/tab/and \"more\""));
    // Address 0x1234 and BusAddress 0x12345 are written as hex with no prefix.
    EXPECT_EQ(fields[4], QStringLiteral("1234"));
    EXPECT_EQ(fields[6], QStringLiteral("12345"));
    EXPECT_EQ(fields[54], QStringLiteral("-1"));  // InterpretArrAsNr
    // LimitMin 0.5 is written with a decimal comma, and that comma is escaped.
    EXPECT_EQ(fields[55], QStringLiteral("0/comma/5"));
    EXPECT_EQ(fields[60], QStringLiteral("-1"));  // limitEditingEnabled
    EXPECT_EQ(fields[70], QStringLiteral("110"));  // Left plus the scroll position
    EXPECT_EQ(fields[71], QStringLiteral("27"));
    // Pen.Color 0xFF00000F is written by name.
    EXPECT_EQ(fields[87], QStringLiteral("clBtnFace"));
    // The line ends with the value entries, a ";" mark, the colour entries and a second ";", with
    // escapes inside the entries.
    EXPECT_TRUE(WatchToLine(record).endsWith(
        "-1,0=Off,1=On/comma/ fan off,2=a/semicolon/b,<0=Error,;=0 808080,=1 00FF00,>1 0000FF,;"));
}

TEST(WatchLine, ReadingRules) {
    const QString full = WatchToLine(SampleRecord(WatchType::RamValue));
    QStringList fields = full.split(',');
    fields[0] = QStringLiteral("  RAM Value");
    fields[1] = QStringLiteral("t_flow");
    fields[21] = QStringLiteral(" ");   // an unset reference stays "-"
    fields[78] = QStringLiteral("TAHOMA");
    // On reading, the type is trimmed and lower-cased, the reference is upper-cased and the font
    // name is lower-cased.
    const TSetData record = ReadLine(fields.join(','), false);
    EXPECT_EQ(record.WatchType, QStringLiteral("ram value"));
    EXPECT_EQ(record.Reference, QStringLiteral("T_FLOW"));
    EXPECT_EQ(record.OffsetXRef, kNoReference);
    EXPECT_EQ(record.Font.Name, QStringLiteral("tahoma"));

    // Old lines: list entries up to the first empty one; "True" for field 55.
    fields = full.split(',');
    fields[54] = QStringLiteral("True");
    // The first 102 fields come before the lists. In ",0=Off,,1=On" the empty entry ends the value
    // list, so "1=On" is dropped.
    const QString old = fields.mid(0, 102).join(',') + QStringLiteral(",0=Off,,1=On,;=1 00FF00,;");
    const TSetData oldRecord = ReadLine(old, false);
    EXPECT_TRUE(oldRecord.InterpretArrAsNr);
    EXPECT_EQ(oldRecord.GeneralValueDescriptionList->ValueList, QStringList{"0=Off"});
    EXPECT_EQ(oldRecord.GeneralValueDescriptionList->ColorList, QStringList{"=1 00FF00"});
    // Nothing after field 102 gives empty lists.
    EXPECT_TRUE(ReadLine(fields.mid(0, 102).join(','), false).GeneralValueDescriptionList->ValueList.isEmpty());
}

TEST(WatchLine, MalformedLinesAndLinesThatAreNoWatches) {
    const QString full = WatchToLine(SampleRecord(WatchType::RamValue));
    QString rawTab = full;
    rawTab.replace("/tab/", "\t");  // as an unprotected writer would have put it
    QStringList badInteger = full.split(',');
    // Failures are numbered from 1, so a bad value at index 18 is "field 19" and one at index 82
    // is "field 83".
    badInteger[18] = QStringLiteral("two");
    QStringList badColour = full.split(',');
    badColour[82] = QStringLiteral("clPink");
    struct {
        const char* what;
        QString line;
        const char* failure;
    } rows[] = {
        {"raw tab in a description", rawTab, "field 4"},
        {"malformed integer", badInteger.join(','), "field 19"},
        {"unknown colour", badColour.join(','), "field 83"},
        {"cut short", full.left(40), "field 4"},
        {"chart colour line", QStringLiteral("REF_1=255"), "no watch type"},
        {"history line", QStringLiteral("1=E2_A"), "no watch type"},
        {"empty", QString(), "no watch type"},
    };
    for (const auto& row : rows) {
        TSetData record;
        QString failure;
        // Lines that fail with "no watch type" include a chart colour line, a history line and an
        // empty line.
        EXPECT_FALSE(LineToWatch(row.line, record, false, {}, &failure)) << row.what;
        EXPECT_EQ(failure, QString::fromLatin1(row.failure)) << row.what;
    }
    // IsWatchLine turns down "REF_1=255" but accepts " Gauge,X".
    EXPECT_FALSE(IsWatchLine(QStringLiteral("REF_1=255")));
    EXPECT_TRUE(IsWatchLine(QStringLiteral(" Gauge,X")));
}

TEST(WatchLine, SharedListIgnoresTheListsThatFollow) {
    TValueDescriptionLists shared;
    auto list = std::make_shared<TValueDescriptionList>();
    list->ValueList = QStringList{"9=Shared"};
    // The list is registered as shared under id 5.
    shared.UpdateGeneralValueDescriptionList(5, list);
    TSetData record = SampleRecord(WatchType::RamValue);
    record.ValueDescriptionId = 5;
    const TSetData read = ReadLine(WatchToLine(record), false, &shared);
    EXPECT_TRUE(read.GeneralValueDescriptionList.IsShared());
    EXPECT_EQ(read.GeneralValueDescriptionList->ValueList, QStringList{"9=Shared"});
    // The sample set this flag on its own list. The shared list does not have it, which shows the
    // line's lists were ignored.
    EXPECT_FALSE(read.GeneralValueDescriptionList->UseRawValueInsteadOutputValue);
    // Without that shared list the lists of the line are the watch's own.
    const TSetData own = ReadLine(WatchToLine(record), false);
    EXPECT_EQ(own.ValueDescriptionId, 5);
    // With no shared lists, the id 5 is kept and all four of the line's own entries are read.
    EXPECT_EQ(own.GeneralValueDescriptionList->ValueList.size(), 4);
}

TEST(WatchLine, ReferencesAreCorrectedToTheWatchesOnScreen) {
    TStandaloneProjectHost host;
    TSetData target;
    target.Reference = QStringLiteral("A");
    target.WatchID = 9;
    // The host now holds watch "A" with id 9.
    host.CreateElement(target);
    TSetData record = SampleRecord(WatchType::RamValue);
    TSetData read;
    // With the host's active watches and reference host, OffsetYRef "A   id = 1" is rewritten to
    // the id found on screen.
    ASSERT_TRUE(LineToWatch(WatchToLine(record), read, false, {nullptr, &host.Active, host.ReferenceHost()}));
    EXPECT_EQ(read.OffsetYRef, QStringLiteral("A   id = 9"));
    EXPECT_EQ(read.limitEditingWatch, QStringLiteral("B   id = 4"));  // no such watch: kept
}

}  // namespace
}  // namespace orvane
