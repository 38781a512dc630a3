// The project screen's geometry: the size a project asks for ("1024x768",
// "1280xInfinity"), the scroll extents that follow from it, the height of an unlimited
// screen, and fitting elements that lie outside the project's size into free columns.
#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

struct TResolution {
    std::optional<int> Visual_XRes;  // nothing: unlimited ("Infinity")
    std::optional<int> Visual_YRes;
    bool infinity_Y() const { return !Visual_YRes; }
};

// A part that is no positive number counts as "Infinity" (unlimited).
TResolution ParseResolution(const QString& resolution);

// What the window adds to the nominal size.
struct TScreenFrame {
    int ClientWidthExtra = 0;   // full-screen client width minus the screen width
    int ClientHeightExtra = 0;  // full-screen client height minus the screen height
    int ScrollBoxTop = 0;
    int StatusBarHeight = 0;
};

struct TScrollExtents {
    int XRes = 0;  // 0: as wide as the elements
    int YRes = 0;
};

// CalcResolution: the scroll extents of a project size.
TScrollExtents CalcResolution(const TResolution& resolution, const TScreenFrame& frame);

// RepaintObjects with an unlimited height: the lowest element bottom (the scroll position
// counted in) plus 20, or plus 320 in the editor.
int UnlimitedScreenHeight(const std::vector<QRect>& elements, int scrollY, bool editorMode);

// CheckButtonLevels' fitting: which elements lie outside, where the rightmost right edge
// inside the width is, and the places that move the outside ones into columns.
struct TFitPlan {
    bool AnyOutside = false;
    int RightmostInside = 0;
    std::vector<std::optional<QPoint>> NewPlaces;  // per element; nothing: stays
};
TFitPlan PlanFitting(const std::vector<QRect>& elements, const TResolution& resolution);

// The question asked before moving (level 4, no skip-interaction only).
QString FitQuestion(const QString& resolution);

// The five button types the user level gates (compared without letter case).
bool IsLevelGatedButton(const QString& watchType);

}  // namespace orvane
