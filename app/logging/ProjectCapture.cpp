/*
 * Builds the project screen picture by grabbing the canvas widget and joining it with an
 * information block, then saves it as PNG or writes the CSV export. Each failure is traced, shown
 * in a modal error box and reported as false or a null image. The picture is made before any
 * dialog opens, so a screen too large to capture never asks for a file name.
 */
#include "logging/ProjectCapture.h"

#include "lang/LanguageText.h"
#include "logging/SaveNames.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"

#include <QSaveFile>
#include <QWidget>

namespace orvane {

namespace {

void ShowFailure(const QString& text) {
    DebugTrace(text);
    MessageBoxes().ShowMessageModal(text, mtError, mbOK);
}

bool WriteFile(const QString& name, const QByteArray& bytes) {
    QSaveFile file(name);
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any existing file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

bool GetFooterHeaderBmp(const TProjectCapture& capture, int screenWidth, QImage& block) {
    block = DrawInfoBlock(capture.Info, screenWidth, capture.Background, capture.Logo);
    // The header or footer choice is read from the layout for the block's line count, with zero
    // passed for the other four arguments.
    return InfoBlockLayoutFor(static_cast<int>(InfoBlockLines(capture.Info).size()), 0, 0, 0, 0).Header;
}

QImage GetProjectBmp(const TProjectCapture& capture) {
    const QSize size = capture.Canvas->size();
    if (size.width() > kLargestImageSide || size.height() > kLargestImageSide) {
        ShowFailure(GetLanguageText(QStringLiteral("Msg_Error_Image_Too_Large")));
        return {};
    }
    const QImage screen = capture.Canvas->grab(QRect(QPoint(0, 0), size)).toImage();
    QImage block;
    const bool header = GetFooterHeaderBmp(capture, screen.width(), block);
    const QImage joined = JoinProjectImage(screen, block, header);
    if (joined.isNull())
        ShowFailure(GetLanguageText(QStringLiteral("Msg_Error_Image_Too_Large")));
    return joined;
}

bool ToolButtonCaptureClick(const TProjectCapture& capture, const QString& screenshotsDir) {
    const QImage image = GetProjectBmp(capture);
    if (image.isNull())
        return false;
    const std::optional<QString> name = AskScreenshotName(screenshotsDir);
    if (!name)
        return false;
    if (!image.save(*name, "PNG")) {
        ShowFailure(QStringLiteral("Error in TMainForm.ToolButtonCaptureClick"));
        return false;
    }
    return true;
}

bool ToolButtonExportXLSClick(const QList<TExportDevice>& devices, const QList<TExportWatch>& watches,
                              const QString& programDir) {
    const std::optional<QString> chosen =
        AskSaveName("Msg_Export_XLS", QStringLiteral("CSV (*.csv)|*.csv"), QStringLiteral("csv"), programDir);
    if (!chosen)
        return false;
    if (!WriteFile(*chosen, ExportFileBytes(devices, watches))) {
        ShowFailure(QStringLiteral("Error in TMainForm.ToolButtonExportXLSClick"));
        return false;
    }
    return true;
}

}  // namespace orvane
