/*
 * Helpers for parameter image files. EepromByteCount turns a list file's size into a byte count,
 * and LoadParameterImage reads and classifies a file against that count. SaveParameterImage passes
 * the bytes to CommitFileAtomically. The name and filter builders share ChecksumTail, so the open
 * filter's pattern matches the names that ProposedImageName proposes.
 */
#include "maintenance/ParameterImage.h"

#include "platform/DataFolders.h"
#include "project/XmlFile.h"

#include <QDir>
#include <QFile>

namespace orvane {

int EepromByteCount(int ovE2Size) {
    if (ovE2Size == -1)
        return kUnstatedEepromBytes;
    // Zero, other negatives and anything above 65535 give 0, which callers treat as unusable; for
    // example 512 gives 512 and -2 gives 0.
    if (ovE2Size < 1 || ovE2Size > kMaxEepromBytes)
        return 0;
    return ovE2Size;
}

TImageLoad LoadParameterImage(const QString& path, int deviceBytes) {
    TImageLoad load;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return load;
    // One byte more than the device holds tells an oversized file without reading it all.
    load.Bytes = file.read(static_cast<qint64>(deviceBytes) + 1);
    // A read error drops any partial bytes and keeps Result at its default FileError, the same
    // result as a failed open.
    if (file.error() != QFileDevice::NoError) {
        load.Bytes.clear();
        return load;
    }
    if (load.Bytes.isEmpty())
        load.Result = TImageLoadResult::Empty;
    else if (load.Bytes.size() > deviceBytes)
        load.Result = TImageLoadResult::TooLarge;
    else
        load.Result = TImageLoadResult::Loaded;
    return load;
}

bool SaveParameterImage(const QString& path, const QByteArray& bytes, QString* error) {
    return CommitFileAtomically(path, bytes, error);
}

QString ParameterFilesDir() {
    const QString folder = QDir(DataDir()).filePath(QStringLiteral("Parameter_files"));
    return QDir().mkpath(folder) ? folder : QString();
}

QString ChecksumTail(std::uint32_t checksum) {
    // The value is padded to 8 digits before the right 4 are taken, so 0x1A2B3C becomes "001A2B3C"
    // and then "2B3C".
    return QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0')).toUpper().right(4);
}

QString ProposedImageName(const QString& deviceName, int busAddress, std::uint32_t checksum) {
    return QStringLiteral("E2_%1_%2_%3.bin").arg(deviceName).arg(busAddress).arg(ChecksumTail(checksum));
}

QString ImageSaveFilter() {
    return QStringLiteral("Parameter files (*.bin)|*.bin|All files (*.*)|*.*");
}

QString ImageOpenFilter(std::uint32_t checksum) {
    const QString plain = QStringLiteral("Project files (*.bin)|*.bin|All files (*.*)|*.*");
    const QString tail = ChecksumTail(checksum);
    // A tail of "0000" gets no checksum entry. Any other tail, for example "2B3C", puts a
    // "*2B3C*.bin" entry before the plain ones.
    if (tail == QLatin1String("0000"))
        return plain;
    return QStringLiteral("Generic Parameter files (*%1*.bin)|*%1*.bin|").arg(tail) + plain;
}

}  // namespace orvane
