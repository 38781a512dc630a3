// Reading a controller's whole EEPROM into a parameter image file: the range requested in
// blocks through the cache, waited for until every byte is fresh (a single frame time-out
// fails it), then the file written atomically.
#pragma once

#include "maintenance/EepromOperation.h"
#include "maintenance/MaintenanceHost.h"

#include <QByteArray>
#include <QString>

namespace orvane {

struct TParameterSetReadJob {
    int BusAddress = 0;
    QString Path;
    int ByteCount = 0;  // the device's EEPROM size (EepromByteCount)
};

class TParameterSetRead : public TEepromOperation {
public:
    TParameterSetRead(TEepromBus& bus, TOperationPacing& pacing, TOperationProgress& progress,
                      TMaintenanceHost& host)
        : TEepromOperation(bus, pacing, progress), host_(host) {}

    // Runs to its end; End() then tells how it went.
    TOperationEnd Run(const TParameterSetReadJob& job);
    const QByteArray& Image() const { return image_; }

private:
    bool ReadImage(const TParameterSetReadJob& job);
    void Cleanup(TMonotonicMs started);

    TMaintenanceHost& host_;
    QByteArray image_;
};

}  // namespace orvane
