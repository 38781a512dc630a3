/*
 * Holds the state behind the bus-address dialog. RefreshEntries builds the drop-down from the
 * confirmed devices. SelectEntry and SetEditText keep the field text and the selected entry in
 * step. Ok parses the text with ParseBusAddressText, then stores the address or shows the error.
 */
#include "devices/BusAddressDialog.h"

#include "platform/MessageBoxes.h"

namespace orvane {

namespace {

constexpr int kHighestBusAddress = 255;
constexpr int kMostDigits = 5;  // the field holds 0-65535

bool AllDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Empty text counts as not all digits.
    return !text.isEmpty();
}

}  // namespace

std::optional<int> ParseBusAddressText(const QString& text) {
    const QString digits = text.trimmed();
    // The length check keeps toInt within range before it runs; "  42 " gives 42, while "00300"
    // passes the digit checks but is refused as 300.
    if (!AllDigits(digits) || digits.size() > kMostDigits)
        return std::nullopt;
    const int value = digits.toInt();
    if (value > kHighestBusAddress)
        return std::nullopt;
    return value;
}

const QString& TBusAddressDialogModel::InvalidAddressText() {
    static const QString text = QStringLiteral("The address is invalid.");
    return text;
}

void TBusAddressDialogModel::RefreshEntries() {
    entries_.clear();
    for (int n = 0; n <= kHighestBusAddress; ++n) {
        const TDeviceRecord& device = devices_[n];
        if (!device.DeviceName.isEmpty() && !device.ListFile.isEmpty() && device.ChecksumChecked)
            entries_.push_back({n, QString::number(n) + QStringLiteral(": ") + device.DeviceName});
    }
    // Re-applies the current text so the selection indexes the new list, or becomes -1 if the
    // typed address is gone.
    SetEditText(editText_);
}

void TBusAddressDialogModel::SelectEntry(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return;
    selected_ = index;
    editText_ = QString::number(entries_[static_cast<std::size_t>(index)].BusAddress);
    // This is the only place that sets editEnabled_, so field and "Ok" stay disabled until an
    // entry is chosen.
    editEnabled_ = true;
}

bool TBusAddressDialogModel::KeyAccepted(QChar key) {
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b') ||
           key == QLatin1Char('\r') || key == QLatin1Char('\n');
}

void TBusAddressDialogModel::SetEditText(const QString& text) {
    const QString trimmed = text.trimmed();
    // "" or "12a" becomes "0"; "7" selects the entry for address 7 if it is listed.
    editText_ = AllDigits(trimmed) && trimmed.size() <= kMostDigits ? trimmed : QStringLiteral("0");
    selected_ = -1;
    const int typed = editText_.toInt();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].BusAddress == typed)
            selected_ = static_cast<int>(i);
}

bool TBusAddressDialogModel::Ok() {
    const auto address = ParseBusAddressText(editText_);
    if (!address) {
        ShowErrorModal(InvalidAddressText());
        return false;
    }
    chosen_ = *address;
    return true;
}

}  // namespace orvane
