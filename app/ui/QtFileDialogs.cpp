/*
 * Puts a Qt file dialog, not the desktop's native one, behind the program's file dialog interface.
 * The constructor registers this object through SetFileDialogs and keeps the one it replaced, and
 * the destructor restores that one. Open and save share Run and differ only in accept mode and
 * file mode.
 */
#include "ui/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace orvane {

// Being parented to the main window, the object is destroyed with it.
TQtFileDialogs::TQtFileDialogs(QWidget* mainWindow)
    : QObject(mainWindow), mainWindow_(mainWindow), previous_(SetFileDialogs(this)) {}

TQtFileDialogs::~TQtFileDialogs() {
    SetFileDialogs(previous_);
}

std::optional<QString> TQtFileDialogs::OpenFile(const TFileDialogRequest& request) {
    return Run(request, false);
}

std::optional<QString> TQtFileDialogs::SaveFile(const TFileDialogRequest& request) {
    return Run(request, true);
}

std::optional<QString> TQtFileDialogs::Run(const TFileDialogRequest& request, bool save) {
    QFileDialog dialog(mainWindow_, request.Title);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.Filter.isEmpty())
        dialog.setNameFilter(QtNameFilters(request.Filter));
    if (!request.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(request.DefaultExt);
    // A folder as initial path opens in that folder. A file path opens its folder with the name
    // preselected; for example, "/p/a.prj" gives folder /p and file a.prj. An empty path keeps the
    // dialog's default.
    const QFileInfo initial(request.InitialPath);
    if (!request.InitialPath.isEmpty() && initial.isDir()) {
        dialog.setDirectory(initial.absoluteFilePath());
    } else if (!request.InitialPath.isEmpty()) {
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    // A cancel or an empty selection gives nullopt; otherwise the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace orvane
