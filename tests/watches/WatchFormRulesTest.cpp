// The watch editor's rules as tables: what each type shows and forces, the checks, the
// address pair, unit switches, value list numbering, the test-mode bit and label picking.
#include "watches/WatchFormActions.h"
#include "watches/WatchFormChecks.h"
#include "watches/WatchFormLabels.h"
#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using P = TWatchFormPage;

// Concatenates the indexes of the shown pages in order, so a text box gives "049".
QString ShownPages(const TWatchTypeConfig& config) {
    QString shown;
    for (int i = 0; i < kWatchFormPageCount; ++i)
        if (config.Pages[std::size_t(i)])
            shown += QString::number(i);
    return shown;
}

TEST(WatchTypeConfigTest, PagesPerType) {
    // 0 General, 1 Format, 2 Input, 3 Output, 4 Appearance, 5 Names, 6 Shape, 7 Image,
    // 8 Gauge, 9 Test mode (editor mode on a maker's computer).
    const std::pair<QString, QString> cases[] = {
        {"ram value", "0123459"},
        {"e2prom value", "0123459"},
        {"flag", "0123459"},
        {"static text", "049"},
        {"text box", "049"},
        {"shape", "069"},
        {"ram button", "01249"},
        {"e2prom button", "01249"},
        {"flag button", "01249"},
        {"clear history button", "049"},
        {"read error log button", "049"},
        {"image", "0179"},
        {"gauge", "012389"},
        {"value image", "012349"},
        {"rom checksum", "0149"},
    };
    for (const auto& [type, pages] : cases)
        EXPECT_EQ(ShownPages(WatchTypeConfig(type, true, true)), pages) << type.toStdString();
    // When either flag is false, only the test-mode page 9 drops; the other pages stay.
    EXPECT_EQ(ShownPages(WatchTypeConfig("ram value", true, false)), "012345");
    EXPECT_EQ(ShownPages(WatchTypeConfig("ram value", false, true)), "012345");
}

TEST(WatchTypeConfigTest, LabelsAndLocks) {
    EXPECT_EQ(WatchTypeConfig("ram value", true, false).Labels, TLabelKind::Ram);
    EXPECT_EQ(WatchTypeConfig("gauge", true, false).Labels, TLabelKind::Ram);
    EXPECT_EQ(WatchTypeConfig("e2prom button", true, false).Labels, TLabelKind::E2prom);
    EXPECT_EQ(WatchTypeConfig("flag", true, false).Labels, TLabelKind::Bit);
    EXPECT_EQ(WatchTypeConfig("shape", true, false).Labels, TLabelKind::None);
    // The clear history button has no device choice and locks both its reference and the
    // alter-value option.
    const TWatchTypeConfig history = WatchTypeConfig("clear history button", true, false);
    EXPECT_FALSE(history.DeviceEnabled);
    EXPECT_TRUE(history.ReferenceLocked);
    EXPECT_TRUE(history.AlterValueLocked);
    EXPECT_TRUE(WatchTypeConfig("ram button", true, false).TimestampInputShown);
    EXPECT_FALSE(WatchTypeConfig("ram value", true, false).TimestampInputShown);
    const TWatchTypeConfig textBox = WatchTypeConfig("text box", true, false);
    EXPECT_TRUE(textBox.BackgroundShown && textBox.WordWrapShown);
    EXPECT_FALSE(textBox.AlignmentShown || textBox.MultiByteViewShown);
}

// Every case starts from the same record (Reference "R", Description "D", Format 3, length 3,
// alter on), and the table lists what survives ApplyForcedValues for each type.
TEST(WatchTypeConfigTest, ForcedValues) {
    struct TCase {
        QString type;
        QString reference, description;
        int format, bytes;
        bool alter;
    } const cases[] = {
        {"flag", "R", "D", 2, 1, true},
        {"static text", "static text", "D", 0, 1, false},
        {"text box", "text box", "D", 0, 1, false},
        {"shape", "shape", "shape", 3, 1, false},  // the format page is not the shape's kind
        {"ram button", "R", "D", 2, 3, true},
        {"clear history button", "Clear History", "Clear History", 2, 3, true},
        {"read error log button", "Read error log", "Read error log", 2, 3, true},
        {"image", "image", "D", 0, 3, false},
        {"gauge", "R", "gauge", 2, 3, true},
        {"value image", "R", "D", 2, 3, false},
        {"rom checksum", "Formula", "D", 0, 4, false},
    };
    for (const TCase& c : cases) {
        TSetData record;
        record.WatchType = c.type;
        record.Reference = "R";
        record.Description = "D";
        record.Format = 3;
        record.ArrayLength = 3;
        record.AlterValue = true;
        record.FormulaOutput = "x*2";
        ApplyForcedValues(record);
        EXPECT_EQ(record.Reference, c.reference) << c.type.toStdString();
        EXPECT_EQ(record.Description, c.description) << c.type.toStdString();
        EXPECT_EQ(record.Format, c.format) << c.type.toStdString();
        EXPECT_EQ(record.ArrayLength, c.bytes) << c.type.toStdString();
        EXPECT_EQ(record.AlterValue, c.alter) << c.type.toStdString();
    }
    // A rom checksum turns a length of 3 into 4 but keeps a length of 2.
    TSetData checksum;
    checksum.WatchType = "rom checksum";
    checksum.ArrayLength = 2;
    ApplyForcedValues(checksum);
    EXPECT_EQ(checksum.ArrayLength, 2);
}

// Opens a form with a default context; the reference T_BOILER reappears later when a binding is
// pointed at this watch.
TWatchFormState FormOf(const QString& type) {
    TSetData record;
    record.WatchType = type;
    record.Reference = "T_BOILER";
    return OpenWatchForm(record, {});
}

// Points the binding at watch id 2 and sets that binding's byte-number text, "1" unless given.
void Bind(TWatchFormState& state, TBinding binding, const QString& byteNr = "1") {
    BindingRef(state.Record, binding) = "T_OTHER   id = 2";
    state.ByteNrText[int(binding)] = byteNr;
}

// Section is the first failing check's name, and an empty section means the form passes. A
// variable such as y needs its binding set. A button's input x+1 needs input x bound or timestamp
// input. Text after two spaces, such as " temperature", does not count as formula.
TEST(WatchFormChecksTest, SectionPerFormulaAndBindings) {
    struct TCase {
        QString type;
        QString offset, input, output;
        std::vector<TBinding> bound;
        bool timestamp;
        QString section;  // empty: saved
    } const cases[] = {
        {"ram value", "x", "x", "x", {}, false, ""},
        // Functions whose names hold x, y or z are no variables.
        {"ram value", "x", "x", "exp(2)", {}, false, ""},
        {"ram value", "x", "heavy(2)", "x", {}, false, ""},
        {"ram value", "x", "x", "x*y", {}, false, "output formula"},
        {"ram value", "x", "x", "x*y", {TBinding::OutputX, TBinding::OutputY}, false, ""},
        {"ram button", "x", "x", "x*y", {}, false, ""},  // buttons skip the output checks
        {"ram value", "x", "x+1", "x", {}, false, ""},   // x is the entered value
        {"ram button", "x", "x+1", "x", {}, false, "input formula"},
        {"ram button", "x", "x+1", "x", {TBinding::InputX}, false, ""},
        {"ram button", "x", "x+1", "x", {}, true, ""},
        {"ram value", "x", "y*2", "x", {}, false, "input formula"},
        {"ram value",
         "x",
         "(x+10)*2  temperature",
         "(x/2)-10 temperature",
         {TBinding::OutputX},
         false,
         ""},
        {"ram value", "x+y", "x", "x", {}, false, "offset formula"},
        {"ram value", "x+y", "x", "x", {TBinding::OffsetX, TBinding::OffsetY}, false, ""},
        {"ram value", "x+(", "x", "x", {}, false, "offset formula"},
        {"ram value", "x", "x+(", "x", {}, false, "input formula"},
        {"ram value", "x", "x", "x+(", {}, false, "output formula"},
    };
    for (const TCase& c : cases) {
        TWatchFormState state = FormOf(c.type);
        state.Record.FormulaOffset = c.offset;
        state.Record.FormulaInput = c.input;
        state.Record.FormulaOutput = c.output;
        state.Record.InputAsTimestamp = c.timestamp;
        for (const TBinding binding : c.bound) Bind(state, binding);
        // Each case uses a fresh form, so bindings from one case cannot make a later one pass.
        const auto failure = CheckWatchForm(state);
        EXPECT_EQ(failure ? failure->Section : QString(), c.section)
            << c.type.toStdString() << " " << c.offset.toStdString() << " | "
            << c.input.toStdString() << " | " << c.output.toStdString();
    }
}

// The byte-number text "one" fails as the output formula on the Output page. Limits accept either
// a comma or a dot and take "inf", but an empty maximum fails. A step of 1000 passes, while 0 and
// 1000,5 fail.
TEST(WatchFormChecksTest, ByteNumbersLimitsAndStep) {
    struct TCase {
        QString byteNr, min, max, step;
        QString section;
        P page;
        QString field;
    } const cases[] = {
        {"1", "inf", "inf", "1", "", P::General, ""},
        {"1", "-5,5", "100.25", "1000", "", P::General, ""},
        {"one", "inf", "inf", "1", "output formula", P::Output, "EditOutputYByteNr"},
        {"1", "low", "inf", "1", "LimitMin", P::Input, "EditLimitMin"},
        {"1", "inf", "", "1", "LimitMax", P::Input, "EditLimitMax"},
        {"1", "inf", "inf", "0", "Increment", P::Input, "EditIncrement"},
        {"1", "inf", "inf", "1000,5", "Increment", P::Input, "EditIncrement"},
    };
    for (const TCase& c : cases) {
        TWatchFormState state = FormOf("ram value");
        state.Record.FormulaOutput = "y";
        Bind(state, TBinding::OutputY, c.byteNr);
        state.LimitMinText = c.min;
        state.LimitMaxText = c.max;
        state.IncrementText = c.step;
        const auto failure = CheckWatchForm(state);
        const TCheckFailure expected{c.section, c.page, c.field};
        // A pass maps to an empty section on the General page with no field, so one comparison
        // covers both outcomes.
        EXPECT_EQ(failure.value_or(TCheckFailure{"", P::General, ""}), expected)
            << c.step.toStdString();
    }
}

// Limit editing is checked in this order: a watch chosen, conditions that differ, then each value
// being a number; each step fixes one check and exposes the next.
TEST(WatchFormChecksTest, EditConditionsAndKinds) {
    TWatchFormState state = FormOf("ram value");
    state.Record.limitEditingEnabled = true;
    EXPECT_EQ(CheckWatchForm(state)->Section, "Limit editing selected watch");
    state.Record.limitEditingWatch = "T_OTHER   id = 2";
    state.Record.limitEditingFirstCondition = 1;
    state.Record.limitEditingSecondCondition = 1;
    EXPECT_EQ(CheckWatchForm(state)->Section, "Limit editing first and second condition are equal");
    state.Record.limitEditingSecondCondition = 2;
    state.FirstValueText = "a";
    EXPECT_EQ(CheckWatchForm(state)->Section, "Limit editing first value is not a number");
    state.FirstValueText = "3";
    state.SecondValueText = "b";
    EXPECT_EQ(CheckWatchForm(state)->Section, "Limit editing second value is not a number");
    state.SecondValueText = "9";
    EXPECT_FALSE(CheckWatchForm(state));

    TWatchFormState shape = FormOf("shape");
    // Shape kind 6 and brush style 8 fail, while kind 5 passes; for gauges, kind 5 fails.
    shape.Shape.Kind = 6;
    EXPECT_EQ(CheckWatchForm(shape)->Section, "Shape format");
    shape.Shape.Kind = 5;
    shape.Shape.Brush.Style = 8;
    EXPECT_EQ(CheckWatchForm(shape)->Section, "Shape fill style");
    TWatchFormState gauge = FormOf("gauge");
    gauge.Gauge.Kind = 5;
    EXPECT_EQ(CheckWatchForm(gauge)->Section, "Gauge kind");
    TWatchFormState blank = FormOf("ram value");
    // A reference of a single space counts as blank and fails on the General page.
    blank.Record.Reference = " ";
    EXPECT_EQ(CheckWatchForm(blank), (TCheckFailure{"reference", P::General, "EditReference"}));
}

// Dec and hex texts stay in step. Values above 65535 clamp to 65535/FFFF, for example 70000 or hex
// 10000. Empty text, non-numbers and -7 become 0, while -1 is kept in both fields.
TEST(WatchFormFieldsTest, DecAndHexFollowEachOther) {
    struct TCase {
        bool fromDec;
        QString text;
        QString dec, hex;
    } const cases[] = {
        {true, "2000", "2000", "7D0"}, {true, "70000", "65535", "FFFF"},
        {true, "", "0", "0"},          {true, "abc", "0", "0"},
        {true, "-7", "0", "0"},        {true, "-1", "-1", "-1"},
        {false, "ff", "255", "FF"},    {false, "10000", "65535", "FFFF"},
        {false, "xyz", "0", "0"},
    };
    for (const TCase& c : cases) {
        const TAddressTexts texts = c.fromDec ? AddressFromDec(c.text) : AddressFromHex(c.text);
        EXPECT_EQ(texts.Dec, c.dec) << c.text.toStdString();
        EXPECT_EQ(texts.Hex, c.hex) << c.text.toStdString();
    }
}

// Ticking a unit appends its keyword to the formula and its marker to the description unless the
// description already has one, as "T [°C] :" and "P Bar:" show. Unticking strips the keyword in
// any case, including "Temperature Delta", along with any trailing space.
TEST(WatchFormFieldsTest, UnitSwitches) {
    struct TCase {
        TUnitSwitch unit;
        bool ticked;
        QString description, formula;
        QString newDescription, newFormula;
    } const cases[] = {
        {TUnitSwitch::Temperature, true, "Flow temp:", "(x/2)-10",
         "Flow temp[°C] :", "(x/2)-10 temperature"},
        {TUnitSwitch::Temperature, true, "T [°C] :", "x temperature", "T [°C] :", "x temperature"},
        {TUnitSwitch::Temperature, false, "T:", "x Temperature Delta", "T:", "x"},
        {TUnitSwitch::Pressure, true, "P Bar:", "x", "P Bar:", "x pressure"},
        {TUnitSwitch::Pressure, true, "P:", "x", "P[bar] :", "x pressure"},
        {TUnitSwitch::Pressure, false, "P:", "x pressure", "P:", "x"},
        {TUnitSwitch::Flow, true, "F:", "x", "F[l/min] :", "x flow"},
        {TUnitSwitch::Flow, false, "F:", "x flow ", "F:", "x"},
    };
    for (const TCase& c : cases) {
        TUnitTexts texts{c.description, c.formula};
        ApplyUnitSwitch(c.unit, c.ticked, texts);
        EXPECT_EQ(texts.Description, c.newDescription) << c.description.toStdString();
        EXPECT_EQ(texts.FormulaOutput, c.newFormula) << c.formula.toStdString();
    }
    // A preset's keyword ticks the switch, which marks the description.
    TWatchFormState state = FormOf("ram value");
    state.Record.Description = "Supply:";
    // Preset 1 sets the temperature formula, the Buffer result and output byte 1, and ticks the
    // switch, which marks the description; preset 0 resets the formula to "x" and unticks it.
    ApplyOutputPreset(state, 1);
    EXPECT_TRUE(state.Temperature);
    EXPECT_EQ(state.Record.Description, "Supply[°C] :");
    EXPECT_EQ(state.Record.FormulaOutput, "(x/2)-10  temperature");
    EXPECT_EQ(state.Record.OutputXResult, "Buffer");
    EXPECT_EQ(state.ByteNrText[int(TBinding::OutputX)], "1");
    ApplyOutputPreset(state, 0);
    EXPECT_FALSE(state.Temperature);
    EXPECT_EQ(state.Record.FormulaOutput, "x");
}

TEST(WatchFormFieldsTest, SetNumbers) {
    // Empty lines drop out, "-=-" stays unnumbered without taking a number, and any old number is
    // replaced. A line without "=" gets one, so "7=x=y" becomes "0=x=y" and "plain" becomes
    // "1=plain".
    EXPECT_EQ(SetNumbers({"a=On", "", "-=-", "b=Off"}), QStringList({"0=On", "-=-", "1=Off"}));
    EXPECT_EQ(SetNumbers({"7=x=y", "plain"}), QStringList({"0=x=y", "1=plain"}));
}

TEST(WatchFormFieldsTest, TestModeBit) {
    struct TCase {
        int number, byte, bit;
    } const cases[] = {{1, 0, 7},   {8, 0, 0},     {9, 1, 7},   {256, 31, 0},
                       {0, -1, -1}, {257, -1, -1}, {-4, -1, -1}};
    for (const TCase& c : cases) {
        const TTestModeBit bit = TestModeBitOf(c.number);
        EXPECT_EQ(bit.Byte, c.byte) << c.number;
        EXPECT_EQ(bit.Bit, c.bit) << c.number;
        // For a hidden bit (-1/-1), TestModeNumber returns the number it was given, so the stored
        // value is kept.
        EXPECT_EQ(TestModeNumber(bit, c.number), c.number) << c.number;  // kept when not shown
    }
    // Byte 2, bit 3 gives 2*8 + (7-3) + 1 = 21.
    EXPECT_EQ(TestModeNumber({2, 3}, 0), 21);
    // Ten shows as an x at the tenth digit of the pattern, counting groups of four without the
    // spaces; zero gives an empty pattern.
    EXPECT_EQ(TestModePattern(10), "0000 0000 0x00 0000");
    EXPECT_EQ(TestModePattern(0), "");
}

TEST(WatchFormLabelsTest, ExactLabelWinsAndAddressPicksItsLine) {
    const QStringList lines{"FLOW_T_SET=0x0110", "FLOW_T=0x0100", "T12_MAX=0x0012", "RLTAG_X=12"};
    struct TCase {
        QString typed;
        int line;
    } const cases[] = {{"FLOW_T", 1},  {"flow_t", 1}, {"FLOW_", 0},
                       {"low_t_s", 0}, {"FL", -1},    {"MISSING", -1}};
    for (const TCase& c : cases)
        EXPECT_EQ(FindLabelLine(lines, c.typed), c.line) << c.typed.toStdString();
    EXPECT_EQ(FindAddressLine(lines, "12"), 3);
    EXPECT_EQ(FindAddressLine(lines, "18"), 2);
    EXPECT_EQ(FindAddressLine(lines, "99"), -1);
    EXPECT_EQ(FindNextLabelLine(lines, "flow", 0), 1);
    EXPECT_EQ(FindNextLabelLine(lines, "flow", 1), -1);
    // A typed reference that matches the line's label takes the label's spelling; anything else
    // stays as typed.
    EXPECT_EQ(CompleteReference("flow_t", lines[1]), "FLOW_T");
    EXPECT_EQ(CompleteReference("other", lines[1]), "other");

    // A decimal address line gives RamType 1 and a hex line gives 0. The description becomes
    // "<label> :" only when it is empty or the last argument is true.
    const TLabelPick pick = PickLabel(lines[3], "", false);
    EXPECT_EQ(pick.Reference, "RLTAG_X");
    EXPECT_EQ(pick.Dec, "12");
    EXPECT_EQ(pick.Description, "RLTAG_X :");
    EXPECT_EQ(pick.RamType, 1);
    EXPECT_EQ(PickLabel(lines[0], "Kept", false).Description, "Kept");
    EXPECT_EQ(PickLabel(lines[0], "Kept", true).Description, "FLOW_T_SET :");
    EXPECT_EQ(PickLabel(lines[0], "", false).RamType, 0);
}

TEST(WatchFormActionsTest, ReferencesSelectorsAndLocks) {
    TWatchModel value, number, button, shape;
    value.DataRecord.Reference = "A";
    value.DataRecord.WatchID = 1;
    number.DataRecord.Reference = "N";
    number.DataRecord.WatchID = 2;
    number.DataRecord.InterpretArrAsNr = true;
    button.DataRecord.WatchType = "ram button";
    button.DataRecord.Reference = "B";
    button.DataRecord.WatchID = 3;
    shape.DataRecord.WatchType = "shape";
    const TWatchList active{&value, &number, &value};
    const TWatchList passive{&button, &shape};
    // The list starts with "-", lists watch 1 only once although it appears twice, and adds the
    // button after the values; the shape is left out.
    EXPECT_EQ(ReferenceEntries(active, passive),
              QStringList({"-", "A   id = 1", "N   id = 2", "B   id = 3"}));

    TWatchFormState state = FormOf("ram value");
    state.Record.WatchID = 9;
    // Pointing at a watch that reads its array as a number locks that byte number at "0"; pointing
    // at a plain watch unlocks it again.
    ChooseReference(state, TBinding::OutputY, "N   id = 2", active);
    EXPECT_TRUE(state.ByteNrLocked[int(TBinding::OutputY)]);
    EXPECT_EQ(state.ByteNrText[int(TBinding::OutputY)], "0");
    ChooseReference(state, TBinding::OutputY, "A   id = 1", active);
    EXPECT_FALSE(state.ByteNrLocked[int(TBinding::OutputY)]);
    SelectThisWatch(state, TBinding::InputZ);
    EXPECT_EQ(state.Record.InputZRef, "T_BOILER   id = 9");
    ClearReference(state, TBinding::InputZ);
    EXPECT_EQ(state.Record.InputZRef, "-");

    // Output x defaults to the watch itself, also after the reference was renamed.
    EXPECT_TRUE(DefaultOutputX(state));
    EXPECT_EQ(state.Record.OutputXRef, "T_BOILER   id = 9");
    state.Record.Reference = "T_FLOW";
    EXPECT_TRUE(DefaultOutputX(state));
    EXPECT_EQ(state.Record.OutputXRef, "T_FLOW   id = 9");
    state.Record.OutputXRef = "A   id = 1";
    EXPECT_FALSE(DefaultOutputX(state));
}

TEST(WatchFormActionsTest, OptionsAndConditions) {
    TWatchFormState state = FormOf("ram value");
    state.Record.ArrayLength = 9;
    state.Record.Format = 0;
    // Reading the array as a number cuts the length from 9 to 4 and sets format 2, and 4 is also
    // the new byte maximum.
    SetInterpretArrAsNr(state, true);
    EXPECT_EQ(state.Record.ArrayLength, 4);
    EXPECT_EQ(state.Record.Format, 2);
    EXPECT_EQ(MaxByteCount(state), 4);
    state.Record.limitEditingEnabled = true;
    // Turning off alter value also turns off limit editing.
    SetAlterValue(state, false);
    EXPECT_FALSE(state.Record.limitEditingEnabled);
    ChooseFirstCondition(state, 1);
    EXPECT_TRUE(SecondConditionShown(1));
    EXPECT_FALSE(SecondConditionShown(3));
    // Choosing a second condition equal to the first moves the first to 2; choosing the first
    // equal to the second resets the second to 0.
    ChooseSecondCondition(state, 1);
    EXPECT_EQ(state.Record.limitEditingFirstCondition, 2);
    ChooseFirstCondition(state, 1);
    EXPECT_EQ(state.Record.limitEditingSecondCondition, 0);
}

TEST(WatchFormActionsTest, SharedLists) {
    TValueDescriptionLists lists;
    TWatchFormState state = FormOf("ram value");
    state.Names.ValueLines = {"0=Off", "1=On"};
    // Each added list gets the next id, and the entries list " - " first and then the lists sorted
    // by name.
    EXPECT_EQ(AddToList(state, "Switch", lists), 1);
    EXPECT_EQ(AddToList(state, "Other", lists), 2);
    EXPECT_EQ(state.Names.ListEntries, QStringList({" - ", "Other  id = 2", "Switch  id = 1"}));
    EXPECT_EQ(GeneralListEntries(lists), state.Names.ListEntries);
    state.Names.ValueLines.clear();
    // The 2 is a position in the entries list, so it picks "Switch" with id 1, the entry the
    // rename then changes.
    ChooseGeneralList(state, 2, lists);
    EXPECT_EQ(state.Names.ValueLines, QStringList({"0=Off", "1=On"}));
    EditListName(state, "Toggle");
    EXPECT_EQ(state.Names.ListEntries[2], "Toggle  id = 1");
    EXPECT_EQ(GeneralListIdOf(" - "), -1);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(WatchFormFieldsTest, ImageChoiceAndPreview) {
    struct TCase {
        QString path;
        QString file;  // empty: refused
    } const cases[] = {{"/p/proj/boiler.bmp", "boiler.bmp"},
                       {"/p/proj/Boiler.JPG", "Boiler.JPG"},
                       {"/p/proj/sub/boiler.bmp", ""},
                       {"/p/other/boiler.bmp", ""},
                       {"/p/proj/boiler.png", "boiler.png"}};
    for (const TCase& c : cases)
        EXPECT_EQ(ImageFileInProject(c.path, "/p/proj").value_or(""), c.file)
            << c.path.toStdString();
    EXPECT_EQ(PreviewSize(100, 50).Width, 100);
    // A 100x50 image keeps its size, while 530x265 is halved to 265x132 with the fraction dropped.
    EXPECT_EQ(PreviewSize(530, 265).Width, 265);
    EXPECT_EQ(PreviewSize(530, 265).Height, 132);
}

}  // namespace
}  // namespace orvane
