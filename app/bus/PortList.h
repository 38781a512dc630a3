// The port box of the device search as a model: the ports the bus library reports, one
// item each, and the selected item. A COM port is listed by its name ("COM3", "COM3 [in
// use]"), its tooltip the device behind the name; an FTDI adapter by its serial number
// and description ("A1B2C3D4: RL-Bus-to-USB"). Without any port the box holds only the
// placeholder "No ports found", which never names a port.
#pragma once

#include "bus/BusLibrary.h"

#include <QList>
#include <QString>

namespace orvane {

inline const QString kNoPortsFound = QStringLiteral("No ports found");

struct TPortItem {
    QString Text;
    QString ToolTip;
};

class TPortList {
public:
    static constexpr int kScannedIndices = 64;  // FTDI 0-31, COM0-COM31
    static constexpr int kDescriptionLimit = 64;

    TPortList() : items_{{kNoPortsFound, {}}} {}

    // Probes the port indices 0-63 in order and lists every port that is available or in
    // use; true when there was one. Without one the box holds only the placeholder. The
    // selection moves to the first item.
    bool Refresh(TBusLibrary& library);

    const QList<TPortItem>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    int ItemIndex() const { return itemIndex_; }
    void Select(int index);
    QString CurrentText() const;
    // The port name of an item (COM name or serial number); empty for the placeholder.
    QString PortNameAt(int index) const;
    QString CurrentPortName() const { return PortNameAt(itemIndex_); }
    bool ShowsNoPortsFound() const;

    // The item that names the same port as `name` (its port name, ignoring case; a text
    // such as "COM3 [in" names COM3), 0 when none does.
    int GetComPortIndex(const QString& name) const;

private:
    QList<TPortItem> items_;
    int itemIndex_ = 0;
};

}  // namespace orvane
