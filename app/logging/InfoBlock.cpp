/*
 * Builds the information block image that accompanies a project screen image, and joins the two.
 * InfoBlockTitle and InfoBlockLines make the text, and InfoBlockLayoutFor turns the line count and
 * measured text widths into rows, columns and size. DrawInfoBlock paints a blue panel with the
 * title and lines and a white box at the right holding the logo. JoinProjectImage stacks block and
 * screen, block first for a header.
 */
#include "logging/InfoBlock.h"

#include "platform/NumberFormat.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orvane {

namespace {

constexpr int kMargin = 30;
constexpr int kWhiteBox = 200;
constexpr int kTextLeft = 40;
constexpr int kColumnGap = 20;
constexpr int kRowHeight = 20;
constexpr int kFirstRow = 63;
constexpr int kHeaderLines = 5;
const QColor kBlue(98, 121, 139);

QFont BlockFont(int size) {
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(size);
    return font;
}

int Widest(const QStringList& lines, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

QString InfoBlockTitle(const TInfoBlockInput& input) {
    // An empty library version is shown as "n/a".
    const QString library = input.LibraryVersion.isEmpty() ? QStringLiteral("n/a") : input.LibraryVersion;
    return QStringLiteral("Orvane V") + input.SoftwareVersion + QStringLiteral(" - ") + library;
}

QStringList InfoBlockLines(const TInfoBlockInput& input) {
    QString project = QFileInfo(input.ProjectFile).fileName();
    // Cuts at the first ".xml" in any case, so "Plant.XML" becomes "Plant".
    const qsizetype xml = project.indexOf(QStringLiteral(".xml"), 0, Qt::CaseInsensitive);
    if (xml >= 0)
        project.truncate(xml);
    QStringList lines{QStringLiteral("Project Window : ") + project,
                      QStringLiteral("Date & Time : ") + DateTimeToText(input.Now),
                      QStringLiteral("Current User : ") + input.UserName + QStringLiteral(" (") +
                          QString::number(input.UserLevel) + QLatin1Char(')')};
    for (const auto& [address, checksum] : input.Devices) {
        // The checksum is written as eight upper-case hex digits, zero padded: 0x1A2B gives
        // "00001A2B".
        lines << QStringLiteral("Device : ") + QString::number(address) + QStringLiteral(" Checksum : ") +
                     QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0')).toUpper();
    }
    return lines;
}

TInfoBlockLayout InfoBlockLayoutFor(int lines, int screenWidth, int column1Width, int column2Width, int titleWidth) {
    TInfoBlockLayout layout;
    layout.Header = lines <= kHeaderLines;
    // Up to five lines form one column in a header; more lines split into two columns of at least
    // five rows. For 8 lines, (8 + 1) / 2 = 4, so there are 5 rows with 3 lines in column 2; for
    // 12 lines there are 6 rows.
    layout.Rows = layout.Header ? lines : std::max(kHeaderLines, (lines + 1) / 2);
    // 103 covers the title area and margins: 3 rows give 163 pixels.
    layout.Height = kRowHeight * layout.Rows + 103;
    const bool twoColumns = lines > layout.Rows;
    layout.Column2X = std::max(390, kTextLeft + column1Width + kColumnGap);
    const int textRight = twoColumns ? layout.Column2X + column2Width : kTextLeft + column1Width;
    // The text's right edge, a 10-pixel gap, the white box and the right margin: a single column
    // 300 wide ends at 340, which gives 580, and an 800-wide screen keeps 800.
    const int needed = std::max(textRight, kTextLeft + titleWidth) + 10 + kWhiteBox + kMargin;
    layout.Width = std::max(screenWidth, needed);
    return layout;
}

QImage DrawInfoBlock(const TInfoBlockInput& input, int screenWidth, const QColor& background, const QImage& logo) {
    const QString title = InfoBlockTitle(input);
    const QStringList lines = InfoBlockLines(input);
    const QFontMetrics textMetrics(BlockFont(10));
    // Uses the same row formula as InfoBlockLayoutFor, so the widths are measured for the same
    // column split the layout uses.
    const int provisionalRows = lines.size() <= kHeaderLines ? lines.size() : std::max(kHeaderLines, static_cast<int>(lines.size() + 1) / 2);
    const TInfoBlockLayout layout = InfoBlockLayoutFor(
        static_cast<int>(lines.size()), screenWidth, Widest(lines.mid(0, provisionalRows), textMetrics),
        Widest(lines.mid(provisionalRows), textMetrics), QFontMetrics(BlockFont(11)).horizontalAdvance(title));
    QImage image(layout.Width, layout.Height, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    const int white = layout.Width - kMargin - kWhiteBox;
    // QRect built from two points includes both corners, hence the -1 on the far edges.
    painter.fillRect(QRect(QPoint(kMargin, kMargin), QPoint(white - 1, layout.Height - kMargin - 1)), kBlue);
    painter.fillRect(QRect(QPoint(white, kMargin), QPoint(layout.Width - kMargin - 1, layout.Height - kMargin - 1)),
                     Qt::white);
    painter.setPen(Qt::white);
    painter.setFont(BlockFont(11));
    // drawText takes a baseline, so the ascent is added to put the text's top at y 40.
    painter.drawText(QPoint(kTextLeft, 40 + painter.fontMetrics().ascent()), title);
    painter.setFont(BlockFont(10));
    const int ascent = painter.fontMetrics().ascent();
    for (int i = 0; i < lines.size(); ++i) {
        const bool first = i < layout.Rows;
        const int x = first ? kTextLeft : layout.Column2X;
        const int row = first ? i : i - layout.Rows;
        painter.drawText(QPoint(x, kFirstRow + kRowHeight * row + ascent), lines[i]);
    }
    if (!logo.isNull()) {
        const int boxHeight = layout.Height - 2 * kMargin;
        // The logo is only scaled down, never up, keeping its aspect ratio; it is then centred
        // vertically at the white box's left edge.
        const QImage fitted = logo.height() > boxHeight || logo.width() > kWhiteBox
                                  ? logo.scaled(kWhiteBox, boxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : logo;
        painter.drawImage(QPoint(white, kMargin + (boxHeight - fitted.height()) / 2), fitted);
    }
    return image;
}

QImage JoinProjectImage(const QImage& screen, const QImage& block, bool header) {
    const int width = std::max(screen.width(), block.width());
    // The sum is taken in 64 bits so two tall images cannot overflow int before the size check.
    const qint64 height = qint64{screen.height()} + block.height();
    if (width > kLargestImageSide || height > kLargestImageSide)
        return {};
    QImage joined(width, static_cast<int>(height), QImage::Format_RGB32);
    joined.fill(Qt::white);
    QPainter painter(&joined);
    // For a header the screen is drawn below the block; otherwise the block goes under the screen.
    painter.drawImage(0, header ? block.height() : 0, screen);
    painter.drawImage(0, header ? 0 : screen.height(), block);
    return joined;
}

}  // namespace orvane
