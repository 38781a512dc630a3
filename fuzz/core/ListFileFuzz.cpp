// Any bytes as a list file: the reader fills a device entry or rejects the text, and
// every symbol it keeps can be looked up. The same bytes with every LF turned into CR
// give the same tables: CR-only files read like any other.
#include "devices/ListFileParser.h"
#include "devices/SymbolLookup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvane::ChecksumFromBytes(bytes);
    orvane::TDeviceTable devices;
    const auto encoding =
        size % 2 ? orvane::TTextEncoding::Utf8WithBom : orvane::TTextEncoding::Windows1252;
    orvane::ParseListFileBytes(bytes, encoding, devices[1]);
    QByteArray crOnly = bytes.toByteArray();
    crOnly.replace('\n', '\r');
    orvane::ParseListFileBytes(crOnly, encoding, devices[2]);
    if (devices[2].RamList != devices[1].RamList ||
        devices[2].E2PromList != devices[1].E2PromList ||
        devices[2].BitList != devices[1].BitList || devices[2].OV_E2Size != devices[1].OV_E2Size)
        std::abort();
    for (const QString& entry : devices[1].RamList) {
        std::uint32_t address = 0;
        orvane::GetAddressFromListFile(devices, entry.section(QLatin1Char('='), 0, 0), 1, 0,
                                       address);
    }
    return 0;
}
