/*
 * Holds the texts of the four write-size fields of one device and writes them into the device
 * table. The constructor fills the fields from the record, SetField and FieldExit edit the texts,
 * and Save parses each text, raises values below 1 to 1 and saves the global device list. kSizes
 * follows the TField order, so field n always maps to the same record member.
 */
#include "devices/WriteSettingsDialog.h"

#include "devices/GlobalDeviceListFile.h"
#include "devices/PerFolderDeviceList.h"

namespace orvane {

namespace {

// Indexed by field number in TField order: Ram, Eeprom, XRam, XEeprom.
constexpr std::int32_t TDeviceRecord::*kSizes[TWriteSettingsDialogModel::kFieldCount] = {
    &TDeviceRecord::writeRamSize, &TDeviceRecord::writeEepromSize, &TDeviceRecord::writeXRamSize,
    &TDeviceRecord::WriteXEepromSize};

// Text that is not a number, including an empty field, gives 0, which Save then raises to 1.
int FieldNumber(const QString& text) {
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    return isNumber ? value : 0;
}

}  // namespace

TWriteSettingsDialogModel::TWriteSettingsDialogModel(TDeviceListHost& host, int busAddress)
    : host_(host), busAddress_(busAddress) {
    const TDeviceRecord& device = host_.DeviceList()[busAddress_];
    // Shown as stored, even a size the two-digit fields could not take when typed.
    for (int field = 0; field < kFieldCount; ++field)
        fields_[static_cast<std::size_t>(field)] = QString::number(device.*kSizes[field]);
}

QString TWriteSettingsDialogModel::Text() {
    return QStringLiteral(
        "Enter the maximum number of bytes that are send in one RL-bus write frame.  ");
}

QString TWriteSettingsDialogModel::FieldCaption(int field) {
    static const QString captions[kFieldCount] = {QStringLiteral("Ram:"), QStringLiteral("Eeprom:"),
                                                  QStringLiteral("XRam:"),
                                                  QStringLiteral("XEeprom")};
    return captions[field];
}

QString TWriteSettingsDialogModel::DeviceLabel() const {
    return QStringLiteral("Device:      ") + QString::number(busAddress_) + QStringLiteral(" (") +
           host_.DeviceList()[busAddress_].DeviceName + QStringLiteral(")");
}

void TWriteSettingsDialogModel::SetField(int field, const QString& text) {
    // Keeps at most kFieldDigits characters; for example "123" is stored as "12".
    fields_.at(static_cast<std::size_t>(field)) = text.left(kFieldDigits);
}

void TWriteSettingsDialogModel::FieldExit(int field) {
    // The flag is set on every exit from a field, whether or not the text changed.
    host_.GlobalDeviceList().GlobalDeviceListChanged = true;
    QString& text = fields_.at(static_cast<std::size_t>(field));
    bool isNumber = false;
    // Only text that reads exactly as zero, such as "0" or "00", is rewritten; empty or other text
    // stays as it was typed.
    if (text.trimmed().toInt(&isNumber) == 0 && isNumber)
        text = QStringLiteral("1");
}

bool TWriteSettingsDialogModel::Save() {
    TDeviceRecord& device = host_.DeviceList()[busAddress_];
    for (int field = 0; field < kFieldCount; ++field)
        device.*kSizes[field] =
            EffectiveWriteSize(FieldNumber(fields_[static_cast<std::size_t>(field)]));
    // The list is flagged as changed before the save, whether or not any size differs from before.
    host_.GlobalDeviceList().GlobalDeviceListChanged = true;
    return SaveGlobalDeviceList(host_);
}

}  // namespace orvane
