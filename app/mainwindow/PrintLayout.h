// The project image on paper: scaled to the page's width and cut, top to bottom, into as
// many pages as its scaled height needs.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace orvane {

// The part of the image each page shows, in image pixels; none for an empty image or page.
std::vector<QRect> PrintSlices(QSize image, QSize page);

// Where a slice lands on its page: from the top-left corner, the page's width wide.
QRect PrintTarget(const QRect& slice, int imageWidth, int pageWidth);

}  // namespace orvane
