// Parameter image files: the raw EEPROM content of one controller from address 0 upwards,
// no header, kept in the data folder's "Parameter_files". The image never holds more bytes
// than the device's EEPROM, and a file is written whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvane {

inline constexpr int kMaxEepromBytes = 65535;  // the library's 16-bit address space
inline constexpr int kUnstatedEepromBytes = 256;

// The byte count of a device's EEPROM from its list file's OV_E2Size: 256 when the list
// file does not state it (-1), 0 when it states no usable size.
int EepromByteCount(int ovE2Size);

enum class TImageLoadResult { Loaded, FileError, Empty, TooLarge };

struct TImageLoad {
    TImageLoadResult Result = TImageLoadResult::FileError;
    QByteArray Bytes;
};

// Reads an image for a device of `deviceBytes` bytes. A file larger than the device is
// refused rather than cut, an empty one rather than "verified".
TImageLoad LoadParameterImage(const QString& path, int deviceBytes);

// Writes the image atomically (temporary file, then rename).
bool SaveParameterImage(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// "Parameter_files" in the data folder, created when missing (empty when it cannot be).
QString ParameterFilesDir();

// The last 4 of the checksum's 8 hexadecimal digits (upper case).
QString ChecksumTail(std::uint32_t checksum);

// "E2_" + device name + "_" + bus address + "_" + checksum tail + ".bin".
QString ProposedImageName(const QString& deviceName, int busAddress, std::uint32_t checksum);

// The open dialog's filter: the generic files of this firmware first when its checksum
// tail is not "0000".
QString ImageOpenFilter(std::uint32_t checksum);
QString ImageSaveFilter();

}  // namespace orvane
