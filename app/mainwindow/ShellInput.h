// The main window's input rules that need no window: F1 … F8 to the project selector,
// files dropped on the window, and which element a mouse press on the screen belongs to.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane {

// F1 … F8 (1 … 8): the selector entry to load, when the selector has it.
std::optional<int> FunctionKeyEntry(int functionKeyNumber, int selectorCount);

// Of the dropped files only the first counts; it must be a ".csv" (any letter case).
struct TDropChoice {
    QString File;  // empty: nothing to open
    QString Refusal;  // the message when the first file is no CSV file
};
TDropChoice ChooseDroppedFile(const QStringList& files);

struct TPickCandidate {
    QRect Rect;
    bool Visible = true;
};

// Who takes a press at `point`: the first visible active element containing it, else the
// visible passive element of the smallest area containing it (the first of equal areas).
// The index counts active elements first, then passive ones.
std::optional<std::size_t> PickElement(const std::vector<TPickCandidate>& active,
                                       const std::vector<TPickCandidate>& passive, QPoint point);

}  // namespace orvane
