// The window "Device Write Settings": the four write-frame sizes of one device. An
// ordinary window beside the device-list editor; it edits the device table directly.
#pragma once

#include "devices/WriteSettingsDialog.h"

#include <QWidget>
#include <array>

class QLineEdit;

namespace orvane {

class TWriteSettingsForm : public QWidget {
    Q_OBJECT
public:
    TWriteSettingsForm(TDeviceListHost& host, int busAddress, QWidget* parent = nullptr);

    // Opens the window for one device; it deletes itself when closed.
    static TWriteSettingsForm* ShowFor(TDeviceListHost& host, int busAddress,
                                       QWidget* parent = nullptr);

private:
    QLineEdit* AddField(int field);
    void FieldExit(int field);
    void SaveClick();

    TWriteSettingsDialogModel model_;
    std::array<QLineEdit*, TWriteSettingsDialogModel::kFieldCount> fields_{};
};

}  // namespace orvane
