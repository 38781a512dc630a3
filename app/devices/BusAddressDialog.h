// The bus-address dialog: asks the user for the one bus address a command goes to,
// offering the confirmed devices.
#pragma once

#include "devices/DeviceTable.h"

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

struct TBusAddressEntry {
    int BusAddress = 0;
    QString Text;  // "5: Boiler"
};

// A bus address typed as decimal digits, 0-255; nothing for any other text.
std::optional<int> ParseBusAddressText(const QString& text);

class TBusAddressDialogModel {
public:
    static const QString& InvalidAddressText();  // "The address is invalid."

    explicit TBusAddressDialogModel(const TDeviceTable& devices) : devices_(devices) {}

    // The drop-down: every device 0-255 with a name, a list file and a confirmed
    // checksum. Rebuilt when the dialog is shown and when the drop-down opens.
    void RefreshEntries();
    const std::vector<TBusAddressEntry>& Entries() const { return entries_; }
    int SelectedEntry() const { return selected_; }  // -1: none

    // Choosing an entry puts its number into the field and enables field and "Ok".
    void SelectEntry(int index);
    bool EditEnabled() const { return editEnabled_; }
    bool OkEnabled() const { return editEnabled_; }

    // Keys the field takes: the digits, backspace and Enter; others are dropped with a
    // beep.
    static bool KeyAccepted(QChar key);
    const QString& EditText() const { return editText_; }
    // Typing: an emptied or unreadable field shows "0"; the entry of the number typed,
    // if any, is selected.
    void SetEditText(const QString& text);

    // "Ok": true with the chosen address; false after showing "The address is
    // invalid." for a number that cannot be read or is above 255 (the dialog stays).
    bool Ok();
    int ChosenAddress() const { return chosen_; }

private:
    const TDeviceTable& devices_;
    std::vector<TBusAddressEntry> entries_;
    int selected_ = -1;
    bool editEnabled_ = false;
    QString editText_ = QStringLiteral("0");
    int chosen_ = -1;
};

}  // namespace orvane
