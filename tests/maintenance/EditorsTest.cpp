// The history window's and the matrix window's rules: lines added, replaced and saved
// only when valid; matrix rows stored only when complete; the drop-down's choice; export
// and import of the grid.
#include "SessionFixture.h"
#include "maintenance/HistoryEditor.h"
#include "maintenance/MatrixEditor.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Each row starts a fresh editor at level 3 with no lines and adds one set of fields. An accepted
// entry is shown with a 4-digit upper-case hex address, a count padded to width 2 and a 2-digit
// hex value, so "1a0", "5", "ff" becomes "01A0,  5, FF". The refused rows are: a count of 0, a
// negative count or 4097; a value of hex 100; a negative, non-hex or nine-digit address; and FFFF
// with 2 bytes, which runs past 65535.
TEST(HistoryEditor, AddChecksLikeTheClearHistoryProcedure) {
    const struct {
        THistoryFields fields;
        const char* line;  // empty: refused
    } rows[] = {{{"1a0", "5", "ff"}, "01A0,  5, FF"},
                {{"FFE0", "16", "0"}, "FFE0, 16, 00"},
                {{"1A0", "0", "FF"}, ""},
                {{"1A0", "-1", "FF"}, ""},
                {{"1A0", "4097", "FF"}, ""},
                {{"1A0", "5", "100"}, ""},
                {{"-1", "5", "FF"}, ""},
                {{"FFFF", "2", "0"}, ""},  // beyond 65535 bytes
                {{"xyz", "5", "FF"}, ""},
                {{"123456789", "5", "FF"}, ""}};
    for (const auto& row : rows) {
        // A new editor for each row means a line accepted in an earlier row cannot show up in this
        // row's Lines().
        THistoryEditor editor({3, {}});
        const QString error = editor.Add(row.fields);
        const QString line = QString::fromLatin1(row.line);
        // An error text is expected exactly when the row's line is empty, so a refused Add must
        // also leave Lines() empty.
        EXPECT_EQ(error.isEmpty(), !line.isEmpty()) << row.fields.Address << "," << row.fields.Count;
        EXPECT_EQ(editor.Lines(), line.isEmpty() ? QStringList() : QStringList{line});
    }
}

TEST(HistoryEditor, SelectReplaceDeleteAndSave) {
    // Level 7 is outside the editor's range, and the stored lines use the "address = count, value"
    // form with a bare hex address.
    THistorySettings settings{7, {"1A0 =  5, FF", "20 = 16, 0"}};
    THistoryEditor editor(settings);
    EXPECT_EQ(editor.Level, 3);  // outside 0-3
    // The stored lines are shown in the same padded form that Add produces.
    EXPECT_EQ(editor.Lines(), QStringList({"01A0,  5, FF", "0020, 16, 00"}));
    // Select hands back the fields as their bare text ("20", not "0020"), so they can be edited
    // and passed to Replace.
    const THistoryFields fields = editor.Select(1);
    EXPECT_EQ(fields.Address, "20");
    EXPECT_EQ(fields.Count, "16");
    EXPECT_FALSE(editor.Replace({"30", "4097", "1"}).isEmpty());
    EXPECT_TRUE(editor.Replace({"30", "2", "1"}).isEmpty());
    EXPECT_EQ(editor.Lines()[1], "0030,  2, 01");
    editor.Select(0);
    editor.Delete();
    // After the selected line is deleted, nothing is selected and LineNumber gives -1.
    EXPECT_EQ(editor.LineNumber(), -1);
    editor.Level = 1;
    ASSERT_TRUE(editor.Save(settings).isEmpty());
    // Save writes the stored form back: a bare hex address and value, with the count still padded
    // to width 2.
    EXPECT_EQ(settings.HistoryList, QStringList({"30 =  2, 1"}));
    EXPECT_EQ(settings.HistoryLevel, 1);

    // A line that cannot be saved changes nothing at all.
    THistorySettings bad{2, {"1A0 = 5, FF", "nonsense", "30 = 2, 1"}};
    // One unparseable line makes Save refuse. The list keeps all 3 lines and the level stays 2,
    // even though the editor's Level was set to 0.
    THistoryEditor editorOfBad(bad);
    editorOfBad.Level = 0;
    EXPECT_FALSE(editorOfBad.Save(bad).isEmpty());
    EXPECT_EQ(bad.HistoryList.size(), 3);
    EXPECT_EQ(bad.HistoryLevel, 2);
}

// Builds the five cells of a matrix row in column order: bus address, E2 entry, shadow entry,
// selection entry, selection value.
TMatrixRow Row(const char* bus, const char* e2, const char* shadow, const char* select, const char* value) {
    return {bus, e2, shadow, select, value};
}

// Each case places one row at grid index 2. A refused row must return an error ending in "3" and
// leave the matrix unchanged. A blank row is stored as cleared, with -1. Incomplete rows, values
// 256 and -1, the bus "abc" and bus 300 are all refused.
TEST(MatrixEditor, RowsAreStoredOnlyWhenEveryRowIsComplete) {
    const struct {
        TMatrixRow row;
        bool stored;
    } rows[] = {{Row("100", "P_BOILERTYPE=0x10", "X_BOILERTYPE=0x20", "S_VARIANT=0x30", "3"), true},
                {Row("", "", "", "", ""), true},
                {Row("100", "P_BOILERTYPE", "", "S_VARIANT", "3"), false},
                {Row("100", "P", "X", "S", "256"), false},
                {Row("100", "P", "X", "S", "-1"), false},
                {Row("abc", "P", "X", "S", "3"), false},
                {Row("300", "P", "X", "S", "3"), false}};
    for (const auto& row : rows) {
        TMatrixList matrix;
        // Entry 4 is filled in beforehand so each case can check that other entries survive,
        // whether the store succeeds or fails.
        matrix[4] = {9, "A", "B", "C", 1};
        // The grid is built from the matrix itself, so only row 2 differs from what is already
        // stored.
        TMatrixGrid grid = MatrixGridOf(matrix);
        grid[2] = row.row;
        const QString error = StoreMatrixGrid(grid, matrix);
        EXPECT_EQ(error.isEmpty(), row.stored) << row.row[0] << row.row[4];
        if (!row.stored) {
            EXPECT_TRUE(error.endsWith("3"));
            EXPECT_EQ(matrix[4].BusAddress, 9);
            continue;
        }
        EXPECT_EQ(matrix[4].BusAddress, 9);
        // A blank row clears entry 2 to -1; the complete row is stored as bus 100 with selection
        // value 3.
        EXPECT_EQ(matrix[2].BusAddress, row.row[0].isEmpty() ? -1 : 100);
        EXPECT_EQ(matrix[2].Selection_Value, row.row[0].isEmpty() ? -1 : 3);
    }
}

TEST(MatrixEditor, ChoicesAndTheChosenCell) {
    TDeviceTable devices;
    devices[5].DeviceName = devices[20].DeviceName = devices[100].DeviceName = "Boiler";
    devices[255].DeviceName = "PC";
    devices[100].E2PromList = {"P_BOILERTYPE=0x10"};
    devices[100].RamList = {"x_BoilerType=0x20", "S_VARIANT=0x30"};
    // The expected list has "Clear" first, then the addresses of the devices named "Boiler" from
    // highest to lowest; address 255, named "PC", is not in it.
    EXPECT_EQ(BusAddressList(devices), QStringList({"Clear", "100", "20", "5"}));
    // Column 2 offers the device's E2PROM list and column 3 its RAM list; with no bus address
    // there are no choices.
    EXPECT_EQ(MatrixChoices(2, "100", devices), devices[100].E2PromList);
    EXPECT_EQ(MatrixChoices(3, "100", devices), devices[100].RamList);
    EXPECT_TRUE(MatrixChoices(3, "", devices).isEmpty());
    const QStringList ram = devices[100].RamList;
    // The match ignores case and returns the text as it was given. A mere prefix such as "S_VAR"
    // matches nothing, and "Clear" counts as no choice.
    EXPECT_EQ(MatrixChosen("X_BOILERTYPE=0X20", ram), "X_BOILERTYPE=0X20");
    EXPECT_EQ(MatrixChosen("S_VAR", ram), "");
    EXPECT_EQ(MatrixChosen("Clear", BusAddressList(devices)), "");
}

// Grid row r and column c are exported as "#r+1,c+1 text" with CRLF line ends. Row 0 carries the
// column headings, column 0 carries the row numbers up to 255, and an import of the export gives
// the same grid back.
TEST(MatrixEditor, ExportAndImport) {
    TMatrixGrid grid;
    grid[0][0] = "100";
    const QString text = ExportMatrixText(grid);
    EXPECT_TRUE(text.contains("#0,1 Bus addr\r\n"));  // a blank: lost on import, as always
    EXPECT_TRUE(text.contains("#1,0 1\r\n#1,1 100\r\n"));
    EXPECT_TRUE(text.contains("#255,0 255\r\n"));
    EXPECT_EQ(ImportMatrixGrid(text), grid);

    // Row 0 and column 0 lines, row 256 and column 6 are all ignored. "S_VARIANT 3 7" fills
    // columns 3 and 4, and "7" falls past the last column. The line whose text starts with "#"
    // leaves grid row 2 empty.
    const TMatrixGrid imported =
        ImportMatrixGrid("#0,1 x\n#256,1 y\n#1,6 z\n#1,0 w\n#2,4 S_VARIANT 3 7\n#3,1 #x 5");
    TMatrixGrid expected;
    expected[1][3] = "S_VARIANT";
    expected[1][4] = "3";
    EXPECT_EQ(imported, expected);
}

}  // namespace
}  // namespace orvane
