// The chart window as a file and on paper.
#include "logging/ChartForm.h"
#include "logging/SaveNames.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"

#include <QPainter>
#include <QPrintDialog>
#include <functional>

namespace orvane {

namespace {

constexpr double kImageLeft = 0.12;
constexpr double kImageWidth = 0.76;

// The image at 12 % of the page width, 76 % wide, shrunk where it would run under the
// footer.
QRect ImageRect(const QSize& image, const QRect& page, int lineHeight) {
    // The title sits two lines down and the footer's baseline one line above the bottom. The image
    // gets the band from five lines down to two lines above the bottom.
    const int top = 5 * lineHeight;
    const int bottom = page.height() - 2 * lineHeight;
    int width = static_cast<int>(page.width() * kImageWidth);
    // The height follows the image's aspect ratio. The products are 64-bit so large printer pages
    // do not overflow an int. An image of zero width gives zero height.
    int height = image.width() > 0 ? static_cast<int>(static_cast<qint64>(image.height()) * width / image.width()) : 0;
    // When the image is too tall, the width shrinks by the same ratio to keep the aspect. For
    // example, width 760, height 900 and a band of 600 give width 506 and height 600.
    if (height > bottom - top && height > 0) {
        width = static_cast<int>(static_cast<qint64>(width) * (bottom - top) / height);
        height = bottom - top;
    }
    return {static_cast<int>(page.width() * kImageLeft), top, width, height};
}

// The screen look comes back whatever ends the printing.
class TPrintLook {
public:
    // The print look is applied on construction and the screen look on destruction, so the
    // object's scope decides how long the chart looks printed, early exits included.
    explicit TPrintLook(std::function<void(bool)> apply) : apply_(std::move(apply)) { apply_(true); }
    ~TPrintLook() { apply_(false); }

private:
    std::function<void(bool)> apply_;
};

}  // namespace

QImage TChartForm::ClientImage() {
    return grab().toImage();
}

bool TChartForm::ScreenshotChart() {
    const std::optional<QString> name = AskScreenshotName(hooks_.ScreenshotsDir());
    if (!name)
        return false;
    if (!ClientImage().save(*name, "PNG")) {
        DebugTrace(QStringLiteral("Error in TChartForm.ScreenshotChart"));
        ShowErrorModal(QStringLiteral("Error in TChartForm.ScreenshotChart"));
        return false;
    }
    return true;
}

void TChartForm::SetPrintLook(bool print) {
    printing_ = print;
    // Paper gets a white background with black labels, the screen black with white labels. Only
    // label colours change; the axis pens keep the gray from StyleAxis.
    const QColor background = print ? Qt::white : Qt::black;
    const QColor text = print ? Qt::black : Qt::white;
    plot_->setBackground(background);
    for (QCPAxisRect* rect : {plot_->ValueRect(), plot_->FlagRect()}) {
        for (QCPAxis* axis : rect->axes()) {
            axis->setTickLabelColor(text);
            axis->setLabelColor(text);
        }
    }
    plot_->replot();
}

void TChartForm::PrintChart(QPrinter& printer) {
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    // The page is printed landscape. The caller's orientation is put back afterwards, also when
    // the painter fails to start.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setPageOrientation(orientation);
        DebugTrace(QStringLiteral("Error in TChartForm.PrintChart"));
        ShowErrorModal(QStringLiteral("Error in TChartForm.PrintChart"));
        return;
    }
    PaintPrintPage(painter);
    painter.end();
    printer.setPageOrientation(orientation);
}

void TChartForm::PaintPrintPage(QPainter& painter) {
    QImage image;
    {
        const TPrintLook look([this](bool print) { SetPrintLook(print); });
        image = ClientImage();
    }
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(12);
    // The font is rebuilt for the painter's device so 12 pt scales to the printer's resolution. h
    // is the line height that every position on the page is measured in.
    painter.setFont(QFont(font, painter.device()));
    const int h = painter.fontMetrics().height();
    const QRect page = painter.viewport();
    const QString title = QStringLiteral("Project : ") + hooks_.ProjectFile();
    painter.drawText(QRect(0, 2 * h, page.width(), h), Qt::AlignHCenter, title);
    const QRect target = ImageRect(image.size(), page, h);
    painter.drawImage(target, image);
    painter.drawText(target.left(), page.height() - h,
                     QStringLiteral("Printed on : ") + DateTimeToText(QDateTime::currentDateTime()));
}

void TChartForm::Print1Click() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog setup(&printer, this);
    if (setup.exec() == QDialog::Accepted)
        PrintChart(printer);
}

}  // namespace orvane
