// The device-list editor window "Device List": the grid of bus addresses 0-254 with the
// global names and list files and the project's device settings, and the buttons that
// edit, save or drop them. Read-only for users below level 4.
#pragma once

#include "devices/DeviceListEditor.h"

#include <QDialog>
#include <QPointer>

class QBoxLayout;
class QPushButton;

namespace orvane {

class TDeviceListGridView;
class TWriteSettingsForm;

class TDeviceListForm : public QDialog {
    Q_OBJECT
public:
    explicit TDeviceListForm(TDeviceListHost& host, QWidget* parent = nullptr);

    // Shows the editor modally; true when it was closed with "Save + close".
    static bool Execute(TDeviceListHost& host, QWidget* parent = nullptr);

    TDeviceListEditorModel& Model() { return model_; }
    TDeviceListGridView& Grid() { return *grid_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QBoxLayout* MakeButtons();
    QPushButton* AddButton(QBoxLayout& row, const QString& caption, const QString& objectName,
                           void (TDeviceListForm::*clicked)());
    void FormShow();
    void ChooseListFile(int row);
    void ConfigureCommandFrames(int row);
    void DeleteRowClick();
    void ClearAllRowsClick();
    void DeselectAllDevicesClick();
    void RescanAllProjectsClick();
    void WriteSettingsClick();
    void SaveAndCloseClick();
    void CancelChangesClick();
    void CloseOwnWindows();  // write settings and command frames

    TDeviceListHost& host_;
    TDeviceListEditorModel model_;
    TDeviceListGridView* grid_;
    QList<QPushButton*> editButtons_;  // disabled below level 4
    QPointer<TWriteSettingsForm> writeSettings_;
};

}  // namespace orvane
