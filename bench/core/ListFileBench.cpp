// Reading a list file of 50,000 symbols into the device table, against reading the same
// file line by line with nothing done to the lines (the floor any reader stands on). The
// same file with CR-only line ends must read as fast as with CR LF.
#include "devices/ListFileReader.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

constexpr int kSymbols = 50000;

// A list file as a firmware tool chain writes it: listing lines, then the symbols of
// the three kinds, geometry labels and the checksum line.
QString GenerateListFile(const QString& folder, const QString& name, const QByteArray& lineEnd) {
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

TGeneratedFile& File() {
    static TGeneratedFile file;
    return file;
}

void ReadListFileRepeatedly(benchmark::State& state, const QString& path) {
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    for (auto _ : state) {
        orvane::TDeviceRecord device;
        orvane::ReadListFile(path, device);
        benchmark::DoNotOptimize(device.RamList.size());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_ReadListFile(benchmark::State& state) {
    ReadListFileRepeatedly(state, File().path);
}

void BM_ReadListFileCrOnly(benchmark::State& state) {
    ReadListFileRepeatedly(state, File().crOnlyPath);
}

void BM_PlainLineRead(benchmark::State& state) {
    const std::string path = File().path.toStdString();
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        size_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListFileCrOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
