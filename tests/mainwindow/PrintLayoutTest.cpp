// The project image on paper: one slice per page, scaled to the page width.
#include "mainwindow/PrintLayout.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PrintLayout, CutsTheImageScaledToThePageWidthIntoPagesTopToBottom) {
    struct {
        QSize image, page;
        std::vector<QRect> slices;
    } rows[] = {
        {{1000, 500}, {500, 800}, {{0, 0, 1000, 500}}},                    // fits one page
        {{100, 1000}, {200, 500}, {{0, 0, 100, 250}, {0, 250, 100, 250},  // enlarged twice
                                   {0, 500, 100, 250}, {0, 750, 100, 250}}},
        {{100, 501}, {200, 500}, {{0, 0, 100, 250}, {0, 250, 100, 250}, {0, 500, 100, 1}}},
        {{4000, 10}, {100, 1}, {{0, 0, 4000, 10}}},                         // a page takes 40 rows
        {{10, 3}, {1000, 1}, {{0, 0, 10, 1}, {0, 1, 10, 1}, {0, 2, 10, 1}}},  // at least a row a page
        {{0, 100}, {200, 500}, {}},
        {{100, 100}, {0, 0}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.image.width() << "x" << row.image.height());
        EXPECT_EQ(PrintSlices(row.image, row.page), row.slices);
    }
    EXPECT_EQ(PrintTarget(QRect(0, 250, 100, 250), 100, 200), QRect(0, 0, 200, 500));
    EXPECT_EQ(PrintTarget(QRect(0, 0, 100, 1), 0, 200), QRect());
}

}  // namespace
}  // namespace orvane
