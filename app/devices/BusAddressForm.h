// The bus-address dialog: the caller's caption, a drop-down of the confirmed devices and
// the field "Bus Address :". "Ok" refuses an address the bus cannot carry.
#pragma once

#include "devices/BusAddressDialog.h"
#include "devices/DeviceListHost.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvane {

class TBusAddressForm : public QDialog {
    Q_OBJECT
public:
    TBusAddressForm(TDeviceListHost& host, const QString& caption, QWidget* parent = nullptr);

    // Asks for one bus address; nothing when the user cancelled.
    static std::optional<int> Execute(TDeviceListHost& host, const QString& caption,
                                      QWidget* parent = nullptr);

    int ChosenAddress() const { return model_.ChosenAddress(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildEntries();
    void EntryChosen(int index);
    void AddressEdited(const QString& text);
    void ShowModel();
    void OkClick();

    TDeviceListHost& host_;
    TBusAddressDialogModel model_;
    QComboBox* devices_;
    QLineEdit* address_;
    QPushButton* ok_;
};

}  // namespace orvane
