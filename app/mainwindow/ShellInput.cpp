/*
 * Input decisions for the main window that need no widgets: mapping a function key to a selector
 * index, picking the file to open from a drop, and finding the element a press hits.
 */
#include "mainwindow/ShellInput.h"

#include <QFileInfo>

namespace orvane {

// Returns a zero-based index: F3 with five entries gives 2, while F9, or F6 with five entries,
// gives nothing.
std::optional<int> FunctionKeyEntry(int functionKeyNumber, int selectorCount) {
    if (functionKeyNumber < 1 || functionKeyNumber > 8 || functionKeyNumber > selectorCount)
        return std::nullopt;
    return functionKeyNumber - 1;
}

TDropChoice ChooseDroppedFile(const QStringList& files) {
    if (files.isEmpty())
        return {};
    // QFileInfo's suffix is the text after the last dot, so "data.backup.CSV" passes.
    if (QFileInfo(files.first()).suffix().compare(u"csv", Qt::CaseInsensitive) != 0)
        return {QString(), QStringLiteral("Allowed only the CSV files")};
    return {files.first(), QString()};
}

std::optional<std::size_t> PickElement(const std::vector<TPickCandidate>& active,
                                       const std::vector<TPickCandidate>& passive, QPoint point) {
    for (std::size_t i = 0; i < active.size(); ++i)
        if (active[i].Visible && active[i].Rect.contains(point))
            return i;
    // Areas are widened to 64 bits so the product of large sides cannot overflow; the strict <
    // keeps the first of equal areas.
    std::optional<std::size_t> best;
    qint64 bestArea = 0;
    for (std::size_t i = 0; i < passive.size(); ++i) {
        if (!passive[i].Visible || !passive[i].Rect.contains(point))
            continue;
        const qint64 area = qint64(passive[i].Rect.width()) * passive[i].Rect.height();
        if (!best || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (best)
        return active.size() + *best;
    return std::nullopt;
}

}  // namespace orvane
