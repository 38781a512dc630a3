/*
 * Splits a project image into page-high strips and scales each strip to the page's width.
 */
#include "mainwindow/PrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace orvane {

std::vector<QRect> PrintSlices(QSize image, QSize page) {
    std::vector<QRect> slices;
    if (image.isEmpty() || page.isEmpty())
        return slices;
    // Image rows per page: the page's height at the scale that fits the width.
    const auto rows = static_cast<int>(std::max<std::int64_t>(
        1, std::int64_t{page.height()} * image.width() / page.width()));
    for (int top = 0; top < image.height(); top += rows)
        slices.emplace_back(0, top, image.width(), std::min(rows, image.height() - top));
    return slices;
}

QRect PrintTarget(const QRect& slice, int imageWidth, int pageWidth) {
    if (imageWidth <= 0)
        return {};
    // A slice of 1400 rows, with page width 500 and image width 1000, becomes 700 high; the 64-bit
    // product keeps large sizes from overflowing.
    const auto height = static_cast<int>(std::int64_t{slice.height()} * pageWidth / imageWidth);
    return {0, 0, pageWidth, height};
}

}  // namespace orvane
