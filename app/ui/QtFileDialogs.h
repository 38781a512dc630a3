// The program's file dialogs: Qt's own dialog (not the desktop's), so that the program looks
// and behaves the same everywhere and tests can answer it.
#pragma once

#include "platform/FileDialogs.h"

#include <QObject>

class QWidget;

namespace orvane {

class TQtFileDialogs : public QObject, public TFileDialogs {
public:
    // Installs itself as the program's file dialogs until it goes with `mainWindow`.
    explicit TQtFileDialogs(QWidget* mainWindow);
    ~TQtFileDialogs() override;

    std::optional<QString> OpenFile(const TFileDialogRequest& request) override;
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override;

private:
    std::optional<QString> Run(const TFileDialogRequest& request, bool save);

    QWidget* mainWindow_;
    TFileDialogs* previous_;
};

}  // namespace orvane
