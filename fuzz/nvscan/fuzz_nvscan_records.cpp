// Records of any content fed through the add calls of the C interface and written out by
// CloseCSVFile. The input chooses the geometry, then carries records, each behind a control
// byte that picks the add call, whether the record gets a correct CRC (so that most records
// reach the CSV writer) and whether its length is off by one.
//   byte 0      bit 0: error-log version 1, bit 1: data-log version 1, bit 2: block size 5
//   bytes 1-2   error-log record size (little-endian, taken modulo 96)
//   bytes 3-4   data-log record size (modulo 400)
//   bytes 5-6   section size of both logs (modulo 8192)
//   then        control byte + one record, repeated
#include <unistd.h>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "crc16.h"
#include "library.h"
#include "nvscan.h"

namespace {

constexpr std::size_t kHeaderSize = 7;

std::uint32_t le16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}

nvscan::ListFileLabels labelsFrom(const std::uint8_t* header) {
    nvscan::ListFileLabels labels;
    const std::uint32_t section = le16(header + 5) % 8192;
    labels.errorLog = {header[0] & 1u, 0x1000, section, le16(header + 1) % 96};
    labels.dataLog = {(header[0] >> 1) & 1u, 0x8000, section, le16(header + 3) % 400};
    labels.dataLogBlockSize = header[0] & 4 ? 5 : 60;
    labels.errorNames[1] = "E_ONE";
    labels.errorNames[2] = "E_\"TWO\",2";
    return labels;
}

void seal(std::vector<std::uint8_t>& record) {
    if (record.size() < 3) {
        return;
    }
    const std::uint16_t crc = nvscan::crc16(record.data(), record.size() - 2);
    record[record.size() - 2] = static_cast<std::uint8_t>(crc >> 8);
    record[record.size() - 1] = static_cast<std::uint8_t>(crc & 0xFF);
}

void add(std::uint8_t control, std::vector<std::uint8_t>& record) {
    const auto length = static_cast<unsigned>(record.size());
    switch (control & 3) {
        case 0:
            AddEntry(record.data(), length, 5);
            break;
        case 1:
            AddErrorLogEntry(record.data(), length);
            break;
        default:
            AddDataLogEntry(record.data(), length, 5);
            break;
    }
}

const std::string& csvPath() {
    static const std::string path = [] {
        std::string dir = "/tmp/fuzz-nvscan-XXXXXX";
        if (mkdtemp(dir.data()) == nullptr) {
            std::abort();
        }
        return dir + "/log.csv";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) {
        return 0;
    }
    nvscan::Library& library = nvscan::library();
    library.reset();  // the library keeps one state: start every input from scratch
    const nvscan::ListFileLabels labels = labelsFrom(data);
    library.useLabels(labels);
    if (CreateCSVFile(csvPath().c_str()) != 1) {
        std::abort();
    }
    std::size_t pos = kHeaderSize;
    while (pos < size) {
        const std::uint8_t control = data[pos++];
        const bool errorLog = control & 4;
        std::size_t length = (errorLog ? labels.errorLog : labels.dataLog).recordSize;
        length = length == 0 ? 16 : length;
        if (control & 8) {
            length -= 1;
        }
        std::vector<std::uint8_t> record(data + pos, data + std::min(size, pos + length));
        pos += length;
        record.resize(length, 0);  // a short last record is padded
        if (!(control & 16)) {
            seal(record);
        }
        add(control, record);
    }
    if (CloseCSVFile() != 1) {
        std::abort();  // the file was open and the folder is writable
    }
    return 0;
}
