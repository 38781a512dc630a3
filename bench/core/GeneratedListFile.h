// A list file of 50,000 symbols as a firmware tool chain writes it, shared by the core
// benchmarks.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace orvane::bench {

inline constexpr int kSymbols = 50000;

// A list file as a firmware tool chain writes it: listing lines, then the symbols of
// the three kinds, geometry labels and the checksum line.
inline QString GenerateListFile(const QString& folder, const QString& name,
                                const QByteArray& lineEnd) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "Processor Checksum = ABCD\r\n";
    for (int i = 0; i < kSymbols; ++i) {
        const QByteArray address =
            QByteArray::number(0x100 + i % 0xF000, 16).toUpper().rightJustified(4, '0');
        text += "  " + address + " $E5 21      mov a,ram_" + QByteArray::number(i) + "\r\n";
        switch (i % 3) {
            case 0:
                text += "Label RAM_VAR_" + QByteArray::number(i) + " DATA Label: 0x" + address +
                        " ($" + address + ")\r\n";
                break;
            case 1:
                text += "Label PAR_" + QByteArray::number(i) +
                        " Symb.Const: " + QByteArray::number(i) + " ($" + address + ")\r\n";
                break;
            default:
                text += "Label BIT_" + QByteArray::number(i) +
                        " BIT addr:  " + QByteArray::number(i % 256) + "\r\n";
                break;
        }
    }
    text += "Label OV_E2PROM_SIZE Symb.Const: 2048 ($0800)\r\n";
    text += "Label OV_NVS_FLASH_SIZE Symb.Const: 65536 0x00010000\r\n";
    file.write(text.replace("\r\n", lineEnd));
    return path;
}

struct TGeneratedFile {
    QTemporaryDir dir;
    QString path = GenerateListFile(dir.path(), QStringLiteral("0000ABCD.lst"), "\r\n");
    QString crOnlyPath = GenerateListFile(dir.path(), QStringLiteral("cr_only.lst"), "\r");
};

inline TGeneratedFile& GeneratedFile() {
    static TGeneratedFile file;
    return file;
}

}  // namespace orvane::bench
