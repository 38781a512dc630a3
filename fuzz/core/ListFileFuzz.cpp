// Any bytes as a list file: the reader fills a device entry or rejects the text, and
// every symbol it keeps can be looked up.
#include "devices/ListFileParser.h"
#include "devices/SymbolLookup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvane::ChecksumFromBytes(bytes);
    orvane::TDeviceTable devices;
    const auto encoding =
        size % 2 ? orvane::TTextEncoding::Utf8WithBom : orvane::TTextEncoding::Windows1252;
    orvane::ParseListFileBytes(bytes, encoding, devices[1]);
    for (const QString& entry : devices[1].RamList) {
        std::uint32_t address = 0;
        orvane::GetAddressFromListFile(devices, entry.section(QLatin1Char('='), 0, 0), 1, 0,
                                       address);
    }
    return 0;
}
