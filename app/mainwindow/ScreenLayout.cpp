/*
 * Turns a project's size text into an optional width and height, derives scroll extents from it
 * and the window frame, computes the height of an unlimited screen, and plans new places for
 * elements outside the size. Everything works on plain rectangles and numbers: the window passes
 * in element geometry and applies the returned extents and places itself. ParseResolution's result
 * feeds the other functions, where a missing side means no limit.
 */
#include "mainwindow/ScreenLayout.h"

#include <QStringList>
#include <algorithm>

namespace orvane {

namespace {

// Trimmed text that is no integer, or is zero or negative, gives nothing, which the callers read
// as an unlimited side: " 1024" gives 1024 and "Infinity" gives nothing.
std::optional<int> ParseExtent(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

// Only the right and bottom edges are checked against a limited side, so an element at a negative
// x or y still counts as inside.
bool IsOutside(const QRect& element, const TResolution& resolution) {
    const int right = element.x() + element.width();
    const int bottom = element.y() + element.height();
    return (resolution.Visual_XRes && right > *resolution.Visual_XRes) ||
           (resolution.Visual_YRes && bottom > *resolution.Visual_YRes);
}

}  // namespace

TResolution ParseResolution(const QString& resolution) {
    // A missing part parses as unlimited, so "1280" alone gives a width of 1280 and an unlimited
    // height; the split ignores letter case, so "1024X768" parses too.
    const QStringList parts = resolution.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    TResolution result;
    result.Visual_XRes = ParseExtent(parts.value(0));
    result.Visual_YRes = ParseExtent(parts.value(1));
    return result;
}

// Only limited sides get an extent; an unlimited side stays 0. Example: 1024x768 with
// ClientWidthExtra 16, ScrollBoxTop 40, StatusBarHeight 20 and ClientHeightExtra 30 gives XRes
// 1040 and YRes 768 - 40 - 20 + 30 = 738.
TScrollExtents CalcResolution(const TResolution& resolution, const TScreenFrame& frame) {
    TScrollExtents extents;
    if (resolution.Visual_XRes)
        extents.XRes = *resolution.Visual_XRes + frame.ClientWidthExtra;
    if (resolution.Visual_YRes)
        extents.YRes = *resolution.Visual_YRes - frame.ScrollBoxTop - frame.StatusBarHeight +
                       frame.ClientHeightExtra;
    return extents;
}

// The scroll position is added to each bottom. Example: bottoms 300 and 450 with scrollY 10 give
// 460 + 20 = 480. With no elements the result is just the margin.
int UnlimitedScreenHeight(const std::vector<QRect>& elements, int scrollY, bool editorMode) {
    int lowest = 0;
    for (const QRect& element : elements)
        lowest = std::max(lowest, element.y() + element.height() + scrollY);
    return lowest + (editorMode ? 320 : 20);
}

// The first pass finds the rightmost right edge within the width (every element counts when the
// width is unlimited) and whether any element lies outside. The second pass stacks the outside
// elements in a column beside that edge.
TFitPlan PlanFitting(const std::vector<QRect>& elements, const TResolution& resolution) {
    TFitPlan plan;
    plan.NewPlaces.resize(elements.size());
    for (const QRect& element : elements) {
        const int right = element.x() + element.width();
        if (!resolution.Visual_XRes || right <= *resolution.Visual_XRes)
            plan.RightmostInside = std::max(plan.RightmostInside, right);
        plan.AnyOutside = plan.AnyOutside || IsOutside(element, resolution);
    }
    // Example: RightmostInside 800, height 768, three outside elements 300 high. They go to
    // (805,5), (805,310) and (805,615); the slot then reaches 920, which is past 768, so the next
    // column starts at (905,5).
    QPoint slot(plan.RightmostInside + 5, 5);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!IsOutside(elements[i], resolution))
            continue;
        plan.NewPlaces[i] = slot;
        slot.setY(slot.y() + elements[i].height() + 5);
        // The column wraps only after an element is placed, and only when the height is limited;
        // with an unlimited height every outside element goes into one column.
        if (resolution.Visual_YRes && slot.y() >= *resolution.Visual_YRes)
            slot = QPoint(slot.x() + 100, 5);
    }
    return plan;
}

QString FitQuestion(const QString& resolution) {
    return QStringLiteral("Some watches exceed the screen resolution defined for this project(") +
           resolution +
           QStringLiteral("). Do you want to move these watches inside these boundaries?");
}

bool IsLevelGatedButton(const QString& watchType) {
    static const QStringList kTypes{
        QStringLiteral("ram button"), QStringLiteral("clear history button"),
        QStringLiteral("e2prom button"), QStringLiteral("flag button"),
        QStringLiteral("read error log button")};
    // Trimmed and lower-cased before the lookup, so " RAM Button " matches.
    return kTypes.contains(watchType.trimmed().toLower());
}

}  // namespace orvane
