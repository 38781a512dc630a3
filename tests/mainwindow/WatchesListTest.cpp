// The watches list's rows: the cells of each kind of element, the marks for elements
// outside the project's size and for selected ones, and the row that follows the screen's
// selection.
#include "mainwindow/WatchesList.h"

#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// A resolved RAM value element sized 100 x 20 at bus address 100 and address 0x1A2. Each test
// changes only the fields it checks, and the caller owns the element.
std::unique_ptr<TWatchModel> Element(int id, const QString& description, int left, int top) {
    auto element = std::make_unique<TWatchModel>();
    TSetData& record = element->DataRecord;
    record.WatchID = id;
    record.Reference = QStringLiteral("T_FLOW");
    record.Description = description;
    record.WatchType = WatchType::RamValue;
    record.BusAddress = 100;
    record.Address = 0x1A2;
    record.Left = left;
    record.Top = top;
    record.Width = 100;
    record.Height = 20;
    element->AddressLoaded = true;
    return element;
}

// The cells are compared in column order. The description gets the type in brackets and falls back
// to Reference when empty. The level cell shows "-" unless AlterValue is set. "not enabled"
// outranks "locked". The address reads "--" until resolved, and a non-zero ResultOffset shows as
// two hex digits.
TEST(WatchesListRow, FillsTheCellsFromTheElement) {
    const TResolution screen = ParseResolution(QStringLiteral("1024x768"));
    struct {
        const char* name;
        void (*change)(TWatchModel&);
        QStringList cells;
    } rows[] = {
        {"plain", [](TWatchModel&) {},
         {"7", "Flow °C[ram value]", "-", " ", " ", "", "100", "0x01A2", " "}},
        {"editable, no description", [](TWatchModel& e) {
             e.DataRecord.AlterValue = true;
             e.DataRecord.UserLevel = 3;
             e.DataRecord.Description.clear();
         },
         {"7", "T_FLOW[ram value]", "3", " ", " ", "", "100", "0x01A2", " "}},
        {"locked with an offset", [](TWatchModel& e) {
             e.DataRecord.Locked = true;
             e.ResultOffset = 5;
         },
         {"7", "Flow °C[ram value]", "-", "locked", " ", "", "100", "0x01A2", "0x05"}},
        {"disabled and unresolved", [](TWatchModel& e) {
             e.Enabled = false;
             e.DataRecord.Locked = true;
             e.AddressLoaded = false;
         },
         {"7", "Flow °C[ram value]", "-", "not enabled", " ", "", "100", "--", " "}},
    };
    // Each row gets a fresh element, so one row's changes never leak into the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto element = Element(7, QStringLiteral("Flow °C"), 10, 10);
        row.change(*element);
        EXPECT_EQ(WatchesListRow(*element, screen, false).Cells, row.cells);
    }
}

// With the 100 x 20 element on 1024 x 768, left 924 ends exactly at 1024 and counts as inside,
// while 925 does not. Top 748 ends at 768 and is inside, while 749 is not. Selection and being
// outside combine into SelectedOutside.
TEST(WatchesListRow, MarksElementsOutsideTheProjectSizeAndSelectedOnes) {
    struct {
        const char* resolution;
        int left, top;
        bool selected;
        TWatchRowMark mark;
    } rows[] = {
        {"1024x768", 924, 748, false, TWatchRowMark::None},  // touching the right and bottom edges
        {"1024x768", 925, 10, false, TWatchRowMark::Outside},
        {"1024x768", 10, 749, false, TWatchRowMark::Outside},
        {"1024xInfinity", 10, 5000, false, TWatchRowMark::None},
        {"1024x768", 10, 10, true, TWatchRowMark::Selected},
        {"1024x768", 10, 900, true, TWatchRowMark::SelectedOutside},
    };
    for (const auto& row : rows) {
        // The trace text carries the resolution and position, so a failure names its row.
        SCOPED_TRACE(row.resolution + QStringLiteral(" %1,%2").arg(row.left).arg(row.top).toStdString());
        const auto element = Element(1, QStringLiteral("x"), row.left, row.top);
        EXPECT_EQ(WatchesListRow(*element, ParseResolution(QString::fromLatin1(row.resolution)), row.selected).Mark,
                  row.mark);
    }
}

TEST(WatchesListRows, OneRowPerActiveElementAndTheOneSelectedRowFollowsTheScreen) {
    std::vector<std::unique_ptr<TWatchModel>> owned;
    TWatchList active;
    for (int id = 1; id <= 3; ++id) {
        // Ids 1 to 3 at increasing tops, all inside 800 x 600. The vector keeps ownership, and the
        // list holds raw pointers.
        owned.push_back(Element(id, QStringLiteral("w%1").arg(id), 10, 10 + id * 30));
        active.append(owned.back().get());
    }
    const auto passive = Element(9, QStringLiteral("button"), 10, 10);
    const TResolution screen = ParseResolution(QStringLiteral("800x600"));

    // One row per active element, in list order, and only the row of the selected element is
    // marked.
    const std::vector<TWatchesListRow> rows = WatchesListRows(active, {active[1]}, screen, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Cells[kListId], "3");
    EXPECT_EQ(rows[1].Mark, TWatchRowMark::Selected);
    EXPECT_EQ(rows[0].Mark, TWatchRowMark::None);
    EXPECT_TRUE(WatchesListRows(active, {}, screen, true).empty());  // a project loads

    // A row index comes back only when exactly one element is selected and it is in the list. Two
    // selected elements, no selection, or an element outside the list all give -1.
    EXPECT_EQ(WatchesListSelectedRow(active, {active[2]}), 2);
    EXPECT_EQ(WatchesListSelectedRow(active, {}), -1);
    EXPECT_EQ(WatchesListSelectedRow(active, {active[0], active[2]}), -1);
    EXPECT_EQ(WatchesListSelectedRow(active, {passive.get()}), -1);
}

}  // namespace
}  // namespace orvane
