// The dialog "Device Write Settings": how many bytes one write frame may carry for each
// memory type of one device.
#pragma once

#include "devices/DeviceListHost.h"

#include <QString>
#include <array>

namespace orvane {

class TWriteSettingsDialogModel {
public:
    enum TField { fieldRam, fieldEeprom, fieldXRam, fieldXEeprom };
    static constexpr int kFieldCount = 4;
    static constexpr int kFieldDigits = 2;

    TWriteSettingsDialogModel(TDeviceListHost& host, int busAddress);

    static QString Text();
    static QString FieldCaption(int field);
    QString DeviceLabel() const;

    const QString& Field(int field) const { return fields_.at(static_cast<std::size_t>(field)); }
    // Typed text, cut to the field's two characters.
    void SetField(int field, const QString& text);
    // Leaving a field marks the global list changed; a field holding 0 becomes "1".
    void FieldExit(int field);
    // "Save": each field's number (1 when it is not above 0) into the device's write
    // sizes, then the global list is saved. True when the dialog may close.
    bool Save();

private:
    TDeviceListHost& host_;
    int busAddress_;
    std::array<QString, kFieldCount> fields_;
};

}  // namespace orvane
