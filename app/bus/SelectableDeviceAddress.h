// The selectable device address: the box in the main window's tool bar that chooses which
// device the watches on the "settable device address" read from, as a model the form
// shows. GUI thread.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

class TBusSession;

struct TDeviceAddressBox {
    bool Enabled = false;  // some watch on the screen reads from the selectable address
    QStringList Items;     // "address - device name" for every device that may be chosen
    int ItemIndex = -1;    // the entry of the current address, -1 when it is not listed
};

class TSelectableDeviceAddress {
public:
    static constexpr int kDefaultAddress = 100;

    explicit TSelectableDeviceAddress(TBusSession& session) : session_(session) {}

    // The user chose an entry: its number in front of " - " (100 when there is none or it
    // is no number) becomes the selectable address, with the bus requests cleared and the
    // watch addresses reloaded for it.
    void cbSelectableDeviceAddressChange(const QString& entry);
    // The box for the current devices and watches. When the current address is no longer
    // listed it moves to the smallest listed address; otherwise it stays.
    TDeviceAddressBox UpdateCbSelectableDeviceAddress();

private:
    TBusSession& session_;
};

}  // namespace orvane
