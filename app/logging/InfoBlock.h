// The information block drawn above or below the project screen's image: title, project,
// date and time, user and the known device checksums, in one or two columns beside the
// logo on a white box.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvane {

struct TInfoBlockInput {
    QString ProjectFile;
    QDateTime Now;
    QString UserName;
    int UserLevel = 0;
    QList<QPair<int, std::uint32_t>> Devices;  // bus address, checksum; the PC left out
    QString SoftwareVersion;
    QString LibraryVersion;  // empty without the bus library: "n/a"
};

QString InfoBlockTitle(const TInfoBlockInput& input);
QStringList InfoBlockLines(const TInfoBlockInput& input);

struct TInfoBlockLayout {
    int Rows = 0;       // rows per column
    bool Header = true; // above the screen image (up to five lines), else below
    int Width = 0;
    int Height = 0;
    int Column2X = 390;
};

inline constexpr int kLargestImageSide = 32'767;

// The layout for `lines` over a screen `screenWidth` wide; `column1Width` and
// `column2Width` are the widest texts of each column. A block narrower than its text is
// widened; a second column that would run under the first moves right.
TInfoBlockLayout InfoBlockLayoutFor(int lines, int screenWidth, int column1Width, int column2Width, int titleWidth);

// The block as an image; `logo` is drawn in the white box.
QImage DrawInfoBlock(const TInfoBlockInput& input, int screenWidth, const QColor& background, const QImage& logo);

// The screen image and the block joined: block on top for a header, below for a footer.
// Null when the result would be larger than the painting system allows.
QImage JoinProjectImage(const QImage& screen, const QImage& block, bool header);

}  // namespace orvane
