/*
 * Picks the logo picture for a user level and recolours it to match the screen's background.
 * LogoFileName prefers the open project's "Resources" folder and otherwise falls back to the given
 * resources folder. LogoColor shifts the background colour, and RecolourLogo paints each pixel in
 * either the background or that shifted colour.
 */
#include "project/StartUpLogo.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

namespace orvane {

namespace {

// TColor holds red in the low byte, then green, then blue, so 0x00FF0000 is pure blue.
QRgb ToRgb(TColor color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QString PictureIn(const QString& folder, int userLevel) {
    // The level's own picture is tried first, then level 0. For example, level 3 tries
    // UserLogo3.bmp and then UserLogo0.bmp. Names are matched ignoring case.
    for (const QString& name : {QStringLiteral("UserLogo%1.bmp").arg(userLevel), QStringLiteral("UserLogo0.bmp")}) {
        const QString found = FindPathIgnoringCase(QDir(folder).filePath(name));
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return QString();
}

}  // namespace

QString LogoFileName(int userLevel, const QString& projectParentDir, const QString& resourcesDir) {
    const QString projectResources =
        projectParentDir.isEmpty() ? QString()
                                   : FindPathIgnoringCase(QDir(projectParentDir).filePath(QStringLiteral("Resources")));
    // The project folder is used only when it exists as a directory. An empty project parent skips
    // the lookup.
    const bool useProject = !projectResources.isEmpty() && QFileInfo(projectResources).isDir();
    return PictureIn(useProject ? projectResources : resourcesDir, userLevel);
}

TColor LogoColor(TColor formColor, int offset) {
    if (std::abs(offset) >= 256)
        offset = 5;
    TColor color = 0;
    // For example, background 0x00F0F0F0 with offset 20 gives 260 in each channel, which is
    // clamped to 255, so the result is 0x00FFFFFF.
    for (int shift : {0, 8, 16}) {
        const int channel = std::clamp(static_cast<int>((formColor >> shift) & 0xFF) + offset, 0, 255);
        color |= static_cast<TColor>(channel) << shift;
    }
    return color;
}

QImage RecolourLogo(const QImage& picture, TColor formColor, int offset) {
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb background = ToRgb(formColor);
    const QRgb logo = ToRgb(LogoColor(formColor, offset));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qGreen(line[x]) + 2 * qRed(line[x]) != 0 ? background : logo;
    }
    return image;
}

}  // namespace orvane
