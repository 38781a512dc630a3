/*
 * Tests reading a watch record from a "Watch" XML element with XMLReadWatch and writing it back
 * with XMLWriteWatch. ReadWatch parses a text and reads it with an optional set of shared value
 * description lists and a screen resolution of 96. WrittenElements writes a record into a fresh
 * element and flattens its children to "name=text", so whole outputs compare as lists, order
 * included. The tests cover defaults, the field of each element, clamping, errors that name their
 * element, element order, a text cache shared across reads, limited editing, shared versus inline
 * value lists, and font heights.
 */
#include "ProjectTestSupport.h"
#include "project/WatchElement.h"
#include "project/XmlFile.h"

#include <gtest/gtest.h>
#include <functional>

namespace orvane {
namespace {

// A failed parse is reported, but reading still goes ahead. The 96 is the screen resolution used
// to turn FontSize into a font height.
TSetData ReadWatch(const QByteArray& xml, const TValueDescriptionLists* shared = nullptr) {
    pugi::xml_document document;
    EXPECT_TRUE(ParseXml(xml, document)) << xml.constData();
    TSetData record;
    // This overload fills `record` in place. Another overload, used further down, returns the
    // record.
    XMLReadWatch(document.document_element(), record, {shared, 96});
    return record;
}

// The children of the written "Watch", one "name=text" each.
QStringList WrittenElements(TSetData& record) {
    pugi::xml_document document;
    // A fresh "Watch" node holds only what the writer adds, in the writer's order.
    pugi::xml_node watch = document.append_child("Watch");
    XMLWriteWatch(watch, record);
    QStringList elements;
    for (pugi::xml_node child : watch.children())
        elements.append(QString::fromUtf8(child.name()) + QLatin1Char('=') +
                        QString::fromUtf8(child.text().get()));
    return elements;
}

QByteArray Watch(const char* element, const char* text) {
    // The text goes in raw, so entities such as "&amp;" are decoded by the parser, not here.
    return QByteArray("<Watch><") + element + ">" + text + "</" + element + "></Watch>";
}

// Writing a default record emits exactly these five elements, in this order. The other fields at
// these defaults are not written.
TEST(WatchElement, EmptyWatchReadsTheFileDefaultsAndWritesFiveElements) {
    TSetData record = ReadWatch("<Watch/>");
    EXPECT_EQ(record.WatchType, QStringLiteral("ram value"));
    EXPECT_EQ(record.Reference, QStringLiteral("Unknown"));
    EXPECT_EQ(record.Format, 0);
    EXPECT_EQ(record.Left, 100);
    EXPECT_EQ(record.Top, 100);
    EXPECT_EQ(record.Width, 100);
    EXPECT_EQ(record.Height, 100);
    EXPECT_EQ(record.OriginalLeft, 100);
    EXPECT_EQ(record.OriginalHeight, 100u);
    // A size of 9 with a height of -12 is what FontHeightForSize gives at 96.
    EXPECT_EQ(record.Font, (TFontData{QStringLiteral("Arial"), -12, 9, kColorBlack, 0}));
    EXPECT_EQ(record.OriginalFontName, QStringLiteral("Arial"));
    EXPECT_EQ(record.OriginalFontHeight, -12);
    EXPECT_EQ(record.Pen, (TPenData{kColorBlack, 1, 0}));
    EXPECT_EQ(record.Brush, (TBrushData{kColorBlack, 0}));
    EXPECT_TRUE(record.Timestamp24hourFormat);
    EXPECT_TRUE(record.DisplayLBF);
    EXPECT_TRUE(record.TextBox_WordWrap);
    EXPECT_EQ(record.TextBox_Color, kColorWhite);
    EXPECT_EQ(record.ValueDescriptionId, -1);
    // With ValueDescriptionId at -1, the record holds a list of its own rather than a shared one.
    EXPECT_FALSE(record.GeneralValueDescriptionList.IsShared());
    EXPECT_EQ(WrittenElements(record),
              (QStringList{"HideWatchWithoutReference=0", "Format=0", "FontHeight=-12",
                           "TestMode_WatchIsTestModeOutputBit=False",
                           "TestMode_TestModeOutputBitNr=0"}));
}

// Each row reads a Watch with one child and checks its field through `holds`. The position
// elements (Left, top, width, height) and the font name and style also set the matching Original
// field. FontSize 12 gives a height of -16 at 96. Colours read in 0x00BBGGRR form, so clBlue is
// 0xFF0000.
TEST(WatchElement, EachElementReadsIntoItsFieldAndIsWrittenBack) {
    using R = const TSetData&;
    struct Row {
        const char* element;
        const char* text;
        // std::function lets lambdas of different types share one array.
        std::function<bool(R)> holds;
    } rows[] = {
        {"WatchType", "static text", [](R r) { return r.WatchType == "static text"; }},
        {"Reference", "T_Flow", [](R r) { return r.Reference == "T_Flow"; }},
        {"Description", " Flow &amp; return ", [](R r) { return r.Description == " Flow & return "; }},
        {"WatchID", "12", [](R r) { return r.WatchID == 12; }},
        {"AddressType", "1", [](R r) { return r.AddressType == 1; }},
        {"HideWatchWithoutReference", "-1", [](R r) { return r.HideWatchWithoutReference; }},
        // The two hiding elements carry each other's field.
        {"HideWatchDeviceNotOnBus", "True", [](R r) { return r.HideWatchWhenNotOnBus && !r.HideWatchDeviceNotOnBus; }},
        {"HideWatchWhenNotOnBus", "True", [](R r) { return r.HideWatchDeviceNotOnBus && !r.HideWatchWhenNotOnBus; }},
        {"HideWatchForUserLevelLessThan", "3", [](R r) { return r.HideWatchForUserLevelLessThan == 3; }},
        {"GrayOuWatchOnValue", "-1", [](R r) { return r.GrayOutWatchOnValue; }},
        {"GrayOuWatchValue", "7", [](R r) { return r.GrayOutWatchValue == 7; }},
        {"BusAddress", "00C8", [](R r) { return r.BusAddress == 200; }},
        {"SettableDeviceAddr", "1", [](R r) { return r.SettableDeviceAddr == 1; }},
        {"ArrayLength", "4", [](R r) { return r.ArrayLength == 4; }},
        {"ArrayFormula", "x mod 8", [](R r) { return r.ArrayFormula == "x mod 8"; }},
        {"ArrayPointer", "PTR   id = 3", [](R r) { return r.ArrayPointer == "PTR   id = 3"; }},
        {"XRamTable", "-1", [](R r) { return r.XRamTable; }},
        {"Format", "4", [](R r) { return r.Format == 4; }},
        {"ChartYAxis", "2", [](R r) { return r.ChartYAxis == 2; }},
        {"FormulaOffset", "x*2", [](R r) { return r.FormulaOffset == "x*2"; }},
        {"OffsetXRef", "A   id = 1", [](R r) { return r.OffsetXRef == "A   id = 1"; }},
        {"OffsetYResult", "Buffer", [](R r) { return r.OffsetYResult == "Buffer"; }},
        {"OffsetZByteNr", "2", [](R r) { return r.OffsetZByteNr == 2; }},
        {"InterpretArrAsNr", "True", [](R r) { return r.InterpretArrAsNr; }},
        {"FormulaInput", "x/10", [](R r) { return r.FormulaInput == "x/10"; }},
        {"InputXRef", "B   id = 2", [](R r) { return r.InputXRef == "B   id = 2"; }},
        {"InputYResult", "Offset", [](R r) { return r.InputYResult == "Offset"; }},
        {"InputZByteNr", "3", [](R r) { return r.InputZByteNr == 3; }},
        {"InputAsTimestamp", "True", [](R r) { return r.InputAsTimestamp; }},
        {"InputAsTimeStampSince", "1970", [](R r) { return r.InputAsTimeStampSince == 1970; }},
        {"limitEditingEnabled", "-1", [](R r) { return r.limitEditingEnabled; }},
        {"limitEditingWatch", "C   id = 4", [](R r) { return r.limitEditingWatch == "C   id = 4"; }},
        {"limitEditingFirstCondition", "1", [](R r) { return r.limitEditingFirstCondition == 1; }},
        {"limitEditingFirstValue", "5", [](R r) { return r.limitEditingFirstValue == 5; }},
        {"limitEditingSecondCondition", "2", [](R r) { return r.limitEditingSecondCondition == 2; }},
        {"limitEditingSecondValue", "9", [](R r) { return r.limitEditingSecondValue == 9; }},
        {"FormulaOutput", "(x*1.8)+32", [](R r) { return r.FormulaOutput == "(x*1.8)+32"; }},
        {"OutputXRef", "D   id = 5", [](R r) { return r.OutputXRef == "D   id = 5"; }},
        {"OutputYResult", "Output", [](R r) { return r.OutputYResult == "Output"; }},
        {"OutputZByteNr", "1", [](R r) { return r.OutputZByteNr == 1; }},
        {"OutputIsTimestamp", "True", [](R r) { return r.OutputIsTimestamp; }},
        {"TimeStampSince", "2010", [](R r) { return r.TimeStampSince == 2010; }},
        {"Timestamp24hourFormat", "0", [](R r) { return !r.Timestamp24hourFormat; }},
        {"TimestampToLocalTime", "-1", [](R r) { return r.TimestampToLocalTime; }},
        {"Precision", "2", [](R r) { return r.Precision == 2; }},
        {"LimitMin", "12,5", [](R r) { return r.LimitMin == 12.5; }},
        {"LimitMax", "1,25E-5", [](R r) { return r.LimitMax == 0.0000125; }},
        {"Increment", "0,5", [](R r) { return r.Increment == 0.5; }},
        {"DisplayLBF", "False", [](R r) { return !r.DisplayLBF; }},
        {"AlterValue", "True", [](R r) { return r.AlterValue; }},
        {"UserLevel", "2", [](R r) { return r.UserLevel == 2; }},
        {"Log", "True", [](R r) { return r.Log; }},
        {"Locked", "True", [](R r) { return r.Locked; }},
        {"Alignment", "2", [](R r) { return r.Alignment == 2; }},
        {"Left", "15", [](R r) { return r.Left == 15 && r.OriginalLeft == 15; }},
        {"top", "16", [](R r) { return r.Top == 16 && r.OriginalTop == 16; }},
        {"width", "17", [](R r) { return r.Width == 17 && r.OriginalWidth == 17; }},
        {"height", "18", [](R r) { return r.Height == 18 && r.OriginalHeight == 18; }},
        {"FontName", "Tahoma", [](R r) { return r.Font.Name == "Tahoma" && r.OriginalFontName == "Tahoma"; }},
        {"FontSize", "12", [](R r) { return r.Font.Size == 12 && r.Font.Height == -16; }},
        {"FontStyle", "5", [](R r) { return r.Font.Style == 5 && r.OriginalFontStyle == 5; }},
        {"FontColor", "clRed", [](R r) { return r.Font.Color == 0x0000FF; }},
        {"ShapePenColor", "clBlue", [](R r) { return r.Pen.Color == 0xFF0000; }},
        {"ShapePenStyle", "2", [](R r) { return r.Pen.Style == 2; }},
        {"ShapePenWidth", "3", [](R r) { return r.Pen.Width == 3; }},
        {"ShapeBrushColor", "$00123456", [](R r) { return r.Brush.Color == 0x123456; }},
        {"ShapeBrushStyle", "1", [](R r) { return r.Brush.Style == 1; }},
        {"InformUserDeviceReboot", "True", [](R r) { return r.InformUserDeviceReboot; }},
        {"ValueDescriptionId", "300", [](R r) { return r.ValueDescriptionId == 300; }},
        {"VerticalViewOfMultipleBytes", "True", [](R r) { return r.VerticalViewOfMultipleBytes; }},
        {"TextBox_WordWrap", "False", [](R r) { return !r.TextBox_WordWrap; }},
        {"TextBox_Color", "clBtnFace", [](R r) { return r.TextBox_Color == 0xFF00000F; }},
        {"TestMode_WatchIsTestModeOutputBit", "True", [](R r) { return r.isTestModeOutputBit; }},
        {"TestMode_TestModeOutputBitNr", "17", [](R r) { return r.TestModeOutputBitNr == 17; }},
    };
    // The element is parsed a second time to get its stored text, with entities decoded and spaces
    // kept, such as " Flow & return ". The writer must give back exactly that text. This holds the
    // comma decimals, the "-1" or "True" style of each boolean, and colour names.
    for (const Row& row : rows) {
        TSetData record = ReadWatch(Watch(row.element, row.text));
        EXPECT_TRUE(row.holds(record)) << row.element;
        pugi::xml_document document;
        ParseXml(Watch(row.element, row.text), document);
        const QString stored = QString::fromUtf8(document.document_element().first_child().text().get());
        EXPECT_TRUE(WrittenElements(record).contains(QString::fromLatin1(row.element) + "=" + stored))
            << row.element;
    }
}

// Out-of-range levels are clamped: 300 becomes 255 and -2 becomes 0. A true
// "HideWatchForUserLevelLessThan4" makes the level 4 over the plain element, while a false one
// leaves the plain value of 2. That flag element is never written back.
TEST(WatchElement, StoredValuesOutsideTheirRange) {
    struct {
        QByteArray xml;
        int level;
    } rows[] = {
        {Watch("HideWatchForUserLevelLessThan", "300"), 255},  // saturates, no wrap to 44
        {Watch("HideWatchForUserLevelLessThan", "-2"), 0},
        {"<Watch><HideWatchForUserLevelLessThan4>True</HideWatchForUserLevelLessThan4>"
         "<HideWatchForUserLevelLessThan>2</HideWatchForUserLevelLessThan></Watch>", 4},
        {"<Watch><HideWatchForUserLevelLessThan4>0</HideWatchForUserLevelLessThan4>"
         "<HideWatchForUserLevelLessThan>2</HideWatchForUserLevelLessThan></Watch>", 2},
    };
    for (const auto& row : rows) {
        TSetData record = ReadWatch(row.xml);
        EXPECT_EQ(record.HideWatchForUserLevelLessThan, row.level) << row.xml.constData();
        EXPECT_FALSE(WrittenElements(record).join(',').contains("LessThan4"));
    }
    // A bus address too long to read becomes 0xFFFFFFFF. 70000 is clamped to 65535, the largest
    // 16-bit unsigned value. An alignment of 9 is stored as read.
    EXPECT_EQ(ReadWatch(Watch("BusAddress", "123456789")).BusAddress, 0xFFFFFFFFu);
    EXPECT_EQ(ReadWatch(Watch("InputAsTimeStampSince", "70000")).InputAsTimeStampSince, 65535);
    EXPECT_EQ(ReadWatch(Watch("Alignment", "9")).Alignment, 9);  // kept; means left at use
}

// "yes" fails the decimal, integer, boolean and colour readers alike. XMLReadWatch must throw
// TXmlElementError carrying that element's name; reaching ADD_FAILURE means the text was accepted.
TEST(WatchElement, UnconvertibleValueNamesItsElement) {
    for (const char* element : {"LimitMin", "WatchID", "Log", "FontColor", "ValueDescriptionId"}) {
        pugi::xml_document document;
        ParseXml(Watch(element, "yes"), document);
        TSetData record;
        try {
            // The empty context gives no shared lists.
            XMLReadWatch(document.document_element(), record, {});
            ADD_FAILURE() << element << " was accepted";
        } catch (const TXmlElementError& error) {
            EXPECT_EQ(error.Element, QString::fromLatin1(element));
        }
    }
}

// Comments, stray text and an unknown element are skipped. Of the two WatchIDs, the first (5) is
// kept and 9 is ignored. Left also sets OriginalLeft, and FontSize 12 gives a height of -16.
TEST(WatchElement, ElementOrderDoesNotMatterAndTheFirstOfANameCounts) {
    TSetData inOrder = ReadWatch(
        "<Watch><Reference>T_Flow</Reference><WatchID>5</WatchID><Left>7</Left>"
        "<FontSize>12</FontSize><ValueList><Value>0=Off</Value></ValueList></Watch>");
    TSetData shuffled = ReadWatch(
        "<Watch><ValueList><Value>0=Off</Value></ValueList><FontSize>12</FontSize><Left>7</Left>"
        "<WatchID>5</WatchID><!-- note -->text<Reference>T_Flow</Reference><Unknown>1</Unknown>"
        "<WatchID>9</WatchID></Watch>");
    EXPECT_EQ(shuffled.WatchID, 5);
    EXPECT_EQ(shuffled.OriginalLeft, 7);
    EXPECT_EQ(shuffled.Font.Height, -16);
    EXPECT_EQ(shuffled.GeneralValueDescriptionList->ValueList, QStringList{"0=Off"});
    // Equal written lists show that the output order does not follow the input order.
    EXPECT_EQ(WrittenElements(shuffled), WrittenElements(inOrder));

    // Of two unconvertible elements the one earlier in the table is named, whatever the
    // file's order.
    pugi::xml_document document;
    ParseXml("<Watch><Log>yes</Log><WatchID>yes</WatchID></Watch>", document);
    try {
        // Log comes first in the file, yet WatchID must be the element the error names.
        XMLReadWatch(document.document_element(), {});
        ADD_FAILURE() << "accepted";
    } catch (const TXmlElementError& error) {
        EXPECT_EQ(error.Element, QStringLiteral("WatchID"));
    }
}

// A load keeps the texts it read over its watches; each watch still reads as it does alone,
// whether its texts come again, change, or (types here) are more than a key keeps.
TEST(WatchElement, WatchesReadWithKeptTextsReadAsEachAlone) {
    // Entry 0 is an empty list, and the others hold one to three entries. Indexing ValueList by i
    // % 4 and ColorList by (i + 1) % 4 gives each watch a different pair of lists.
    const char* lines[] = {"", "<Value>0=Off</Value>", "<Value>0=Aus</Value><Value>1=An</Value>",
                           "<Value>0=Off</Value><Value>1=On</Value><Value>2=Fault</Value>"};
    // One cache is shared by all 24 reads. It is the third member of the context, after no shared
    // lists and the resolution of 96.
    TXmlTextCache texts;
    const TWatchElementContext context{nullptr, 96, &texts};
    // Types repeat every 10 watches and references every 2. When i % 4 == 1, the description
    // starts with a UTF-8 byte order mark. So cached texts return, change, and vary across many
    // type values.
    for (int i = 0; i < 24; ++i) {
        const QByteArray xml =
            "<Watch><WatchType>type " + QByteArray::number(i % 10) + "</WatchType>" +
            "<Reference>REF_" + QByteArray::number(i / 2) + "</Reference>" +
            (i % 4 == 1 ? "<Description>\xEF\xBB\xBF" "BOM</Description>" : "<Description>Flow</Description>") +
            "<FontName>Tahoma</FontName><ValueList>" + lines[i % 4] + "</ValueList><ColorList>" +
            lines[(i + 1) % 4] + "</ColorList></Watch>";
        pugi::xml_document document;
        ASSERT_TRUE(ParseXml(xml, document));
        TSetData kept = XMLReadWatch(document.document_element(), context);
        // Each cached read is compared with a fresh read that has no cache. The written elements,
        // the description and both lists must match for every watch.
        TSetData alone = ReadWatch(xml);
        EXPECT_EQ(WrittenElements(kept), WrittenElements(alone)) << xml.constData();
        EXPECT_EQ(kept.Description, alone.Description) << i;
        EXPECT_EQ(kept.GeneralValueDescriptionList->ValueList, alone.GeneralValueDescriptionList->ValueList) << i;
        EXPECT_EQ(kept.GeneralValueDescriptionList->ColorList, alone.GeneralValueDescriptionList->ColorList) << i;
    }
}

// Writing with limited editing on emits "AlterValue=True" and also sets AlterValue on the record.
// A default record writes no AlterValue element at all.
TEST(WatchElement, LimitedEditingForcesAlterValueOnTheWatch) {
    TSetData record;
    record.limitEditingEnabled = true;
    record.AlterValue = false;
    EXPECT_TRUE(WrittenElements(record).contains("AlterValue=True"));
    EXPECT_TRUE(record.AlterValue);
    TSetData plain;
    EXPECT_FALSE(WrittenElements(plain).join(',').contains("AlterValue"));
}

TEST(WatchElement, SharedOrInlineValueDescriptions) {
    TValueDescriptionLists shared;
    auto list = std::make_shared<TValueDescriptionList>();
    list->ValueList = QStringList{"0=Off", "1=On"};
    // The list is registered as shared under id 7.
    shared.UpdateGeneralValueDescriptionList(7, list);
    const QByteArray inlineLists =
        "<ValueList><Value>0=Off</Value><Value> </Value><Value>-=-</Value><Value>1=On</Value></ValueList>"
        "<ColorList><Value>=1 00FF00</Value></ColorList>"
        "<UseDescriptionAsInputList>True</UseDescriptionAsInputList>";

    TSetData sharedWatch = ReadWatch("<Watch><ValueDescriptionId>7</ValueDescriptionId>" + inlineLists +
                                     "</Watch>", &shared);
    // A known id takes the shared list object itself and ignores the inline lists. On writing, it
    // emits only its id and no ValueList.
    EXPECT_TRUE(sharedWatch.GeneralValueDescriptionList.IsShared());
    EXPECT_EQ(sharedWatch.GeneralValueDescriptionList.Pointer(), list);
    EXPECT_EQ(WrittenElements(sharedWatch).filter("Value").join(','), "ValueDescriptionId=7");

    // An ID without a shared list keeps the ID and takes the inline lists, cleaned.
    for (const char* id : {"", "<ValueDescriptionId>300</ValueDescriptionId>"}) {
        TSetData own = ReadWatch("<Watch>" + QByteArray(id) + inlineLists + "</Watch>", &shared);
        EXPECT_FALSE(own.GeneralValueDescriptionList.IsShared());
        EXPECT_EQ(own.GeneralValueDescriptionList->ValueList, (QStringList{"0=Off", "1=On"}));
        EXPECT_EQ(own.GeneralValueDescriptionList->ColorList, QStringList{"=1 00FF00"});
        EXPECT_TRUE(own.GeneralValueDescriptionList->UseDescriptionAsInputList);
    }
    // An empty entry added after reading is removed again when writing, and the removal changes
    // the record's own list. With no id read, no ValueDescriptionId is written.
    TSetData own = ReadWatch("<Watch>" + inlineLists + "</Watch>", &shared);
    own.GeneralValueDescriptionList->ValueList.append("");  // cleaned again when written
    const QStringList written = WrittenElements(own);
    EXPECT_TRUE(written.contains("UseDescriptionAsInputList=True"));
    EXPECT_FALSE(written.join(',').contains("ValueDescriptionId"));
    EXPECT_EQ(own.GeneralValueDescriptionList->ValueList, (QStringList{"0=Off", "1=On"}));
}

TEST(WatchElement, FontHeightFollowsTheScreen) {
    // The expected values equal the negative of size × resolution / 72, rounded: 8 × 96 / 72 =
    // 10.67 gives -11, and 10 × 120 / 72 = 16.67 gives -17.
    EXPECT_EQ(FontHeightForSize(9, 96), -12);
    EXPECT_EQ(FontHeightForSize(8, 96), -11);
    EXPECT_EQ(FontHeightForSize(10, 120), -17);
    pugi::xml_document document;
    ParseXml("<Watch><FontHeight>-30</FontHeight><FontSize>9</FontSize></Watch>", document);
    TSetData record;
    // At 120, a size of 9 gives 9 × 120 / 72 = 15, so the -30 in FontHeight is overridden.
    XMLReadWatch(document.document_element(), record, {nullptr, 120});
    EXPECT_EQ(record.Font.Height, -15);  // the size decides
}

}  // namespace
}  // namespace orvane
