// The Print command: the project image, scaled to the page width, on the printer the
// user picks, as many pages as its height needs.
#include "ui/MainForm.h"
#include "ui/MainFormWindows.h"

#include "lang/LanguageText.h"
#include "mainwindow/PrintLayout.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>

namespace orvane {

// Each slice from PrintSlices goes on its own page; false when there are no slices or when
// beginning, a new page or ending the painter fails.
bool PrintProjectImage(const QImage& image, QPrinter& printer) {
    const std::vector<QRect> slices = PrintSlices(image.size(), QSize(printer.width(), printer.height()));
    QPainter painter;
    if (slices.empty() || !painter.begin(&printer))
        return false;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        // A new page comes before every slice but the first.
        if (i > 0 && !printer.newPage())
            return false;
        painter.drawImage(PrintTarget(slices[i], image.width(), printer.width()), image, slices[i]);
    }
    return painter.end();
}

QImage TMainForm::ProjectImageToPrint() {
    // A set ProjectImage callback wins; otherwise the windows' bitmap, and if that is null, a grab
    // of the canvas.
    if (ProjectImage)
        return ProjectImage();
    const QImage withBlock = windows_->GetProjectBmp();
    return withBlock.isNull() ? screen_->Canvas().grab().toImage() : withBlock;
}

void TMainForm::PrintClick() {
    // The image is taken before the dialog opens, so it shows the screen as it was.
    const QImage image = ProjectImageToPrint();
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    statusBar()->showMessage(GetLanguageText(QStringLiteral("Msg_Printing")));
    // The result is ignored; the status message is cleared either way.
    PrintProjectImage(image, printer);
    statusBar()->clearMessage();
}

}  // namespace orvane
