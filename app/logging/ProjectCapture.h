// The project screen as a picture with its information block ("Save screenshot", and the
// main window's printing), and the export of device checksums and watch values.
#pragma once

#include "logging/InfoBlock.h"
#include "logging/ValueExport.h"

#include <QColor>
#include <QImage>

class QWidget;

namespace orvane {

struct TProjectCapture {
    QWidget* Canvas = nullptr;  // the screen's whole surface, scrolled parts included
    TInfoBlockInput Info;
    QColor Background;  // the main window's
    QImage Logo;
};

// The information block for a screen `screenWidth` wide; true when it goes above the
// screen (a header), false below (a footer).
bool GetFooterHeaderBmp(const TProjectCapture& capture, int screenWidth, QImage& block);

// The screen rendered from its widgets (nothing on top of it is captured) with the block
// above or below it. Null, with an error shown, when a side would exceed 32,767 pixels.
QImage GetProjectBmp(const TProjectCapture& capture);

// "Save screenshot": the picture as PNG under a name chosen in the screenshots folder.
bool ToolButtonCaptureClick(const TProjectCapture& capture, const QString& screenshotsDir);

// "Export all parameters descriptions with values on a screen to csv".
bool ToolButtonExportXLSClick(const QList<TExportDevice>& devices, const QList<TExportWatch>& watches,
                              const QString& programDir);

}  // namespace orvane
