// The boiler matrix: the coupled write over write direction × reference case × selection
// state, and the import of an export file with bad lines.
#include "MaintenanceFixture.h"
#include "maintenance/BoilerMatrix.h"

namespace orvane::test {
namespace {

struct TMatrixRig {
    TMatrixRig() {
        devices[1].E2PromList = {"P_BOILERTYPE=16"};
        devices[1].RamList = {"S_VARIANT=96", "x_BoilerType=576"};
        matrix[4] = {100, "P_BOILERTYPE=0x10", "X_BOILERTYPE", "S_VARIANT", 3};
    }
    TMatrixCheck Check(int type, const QString& reference, std::optional<std::uint8_t> selection) {
        return CheckMatrix(matrix, devices, type, 1, reference, 7, [&, selection](int t, int d, std::uint32_t a) {
            asked << QStringLiteral("%1/%2/%3").arg(t).arg(d).arg(a);
            return selection;
        });
    }
    TDeviceTable devices;
    TMatrixList matrix;
    QStringList asked;
};

TEST(BoilerMatrix, CoupledWriteByDirectionCaseAndSelection) {
    const struct {
        const char* name;
        int type;
        const char* reference;
        std::optional<std::uint8_t> selection;
        std::optional<std::pair<int, std::uint32_t>> write;  // memory type, address
        bool unreadable;
    } rows[] = {
        {"EEPROM written, selection 3", 1, "P_BOILERTYPE", 3, {{2, 576}}, false},
        {"EEPROM written in other case", 1, "p_boilertype", 3, {{2, 576}}, false},
        {"EEPROM written, selection 2", 1, "P_BOILERTYPE", 2, std::nullopt, false},
        {"shadow written", 2, "x_boilertype", 3, {{1, 16}}, false},
        {"selection unreadable", 1, "P_BOILERTYPE", std::nullopt, std::nullopt, true},
        {"another watch", 1, "P_OTHER", 3, std::nullopt, false},
        {"flash watch", 4, "P_BOILERTYPE", 3, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TMatrixRig rig;
        const TMatrixCheck check = rig.Check(row.type, row.reference, row.selection);
        EXPECT_EQ(check.SelectionUnreadable, row.unreadable);
        ASSERT_EQ(check.Write.has_value(), row.write.has_value());
        if (check.Write) {
            EXPECT_EQ(check.Write->MemoryType, row.write->first);
            EXPECT_EQ(check.Write->Address, row.write->second);
            EXPECT_EQ(check.Write->Device, 1);  // the written watch's device
            EXPECT_EQ(check.Write->Value, 7);
        }
        // The selection byte is asked on the written watch's device, at most once.
        EXPECT_LE(rig.asked.size(), 1);
        if (!rig.asked.isEmpty()) {
            EXPECT_EQ(rig.asked[0], "0/1/96");
        }
    }
}

// Planning asks for each entry's selection byte on the entry's own device, once per byte;
// entries without a bus address or EEPROM reference, past 254, or with a selection the
// device's list file lacks ask for nothing.
TEST(BoilerMatrix, PlanningRequestsEachSelectionByteOnce) {
    TMatrixRig rig;
    rig.devices[100].RamList = {"S_VARIANT=100", "x_Select=640"};
    rig.matrix[0] = {100, "P_A", "x_A", "s_variant=3", 1};  // the same byte as entry 4's, other case
    rig.matrix[1] = {100, "P_B", "x_B", "X_SELECT", 2};
    rig.matrix[2] = {1, "P_C", "x_C", "S_VARIANT", 3};
    rig.matrix[3] = {-1, "P_D", "x_D", "S_VARIANT", 3};
    rig.matrix[5] = {100, "", "x_E", "X_SELECT", 3};
    rig.matrix[6] = {100, "P_F", "x_F", "S_UNKNOWN", 3};
    rig.matrix[255] = {1, "P_G", "x_G", "x_BoilerType", 3};
    EXPECT_EQ(PlanMatrixRequests(rig.matrix, rig.devices),
              (std::vector<TMatrixRequest>{{0, 100, 100}, {2, 100, 640}, {0, 1, 96}}));
}

TEST(BoilerMatrix, ImportSkipsWhatLiesOutsideTheDataCells) {
    const TMatrixCells cells = ImportMatrixText(
        "#0,1 Bus\n#1,0 1\n#1,1 100 P_BOILERTYPE x_BoilerType S_VARIANT 3 extra\n"
        "#256,1 5\n#2,x 7\n#-1,2 8\n#3,5 12\n");
    const TMatrixCells expected{{{1, 1}, "100"},      {{1, 2}, "P_BOILERTYPE"}, {{1, 3}, "x_BoilerType"},
                                {{1, 4}, "S_VARIANT"}, {{1, 5}, "3"},           {{3, 5}, "12"}};
    EXPECT_EQ(cells, expected);
    for (const auto& [text, value] : std::vector<std::pair<QString, std::optional<int>>>{
             {"0", 0}, {"255", 255}, {"256", std::nullopt}, {"-1", std::nullopt}, {"x", std::nullopt}})
        EXPECT_EQ(MatrixSelectionValue(text), value) << text;
}

}  // namespace
}  // namespace orvane::test
