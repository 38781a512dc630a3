// The logo on the project screen: a picture per user level, recoloured to the screen's
// background. Colours here are plain 0x00BBGGRR values (a system colour is resolved to
// its palette colour by the caller before it comes here).
#pragma once

#include "watches/SetData.h"

#include <QImage>
#include <QString>

namespace orvane {

// "UserLogo" + level + ".bmp", else "UserLogo0.bmp", from the folder "Resources" of the
// open project's ParentDir, or from `resourcesDir` when that folder does not exist.
// Empty when there is no picture.
QString LogoFileName(int userLevel, const QString& projectParentDir, const QString& resourcesDir);

// The background moved by the offset in each of red, green and blue (up for a positive
// offset, down for a negative one, held to 0-255); an offset of 256 or more in size
// counts as 5.
TColor LogoColor(TColor formColor, int offset);

// Every pixel that is not black (green + 2 × red not 0) becomes the background, every
// black pixel the logo colour.
QImage RecolourLogo(const QImage& picture, TColor formColor, int offset);

}  // namespace orvane
