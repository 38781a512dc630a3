/*
 * Builds inputs for the parser tests: controller times from calendar fields, records written field
 * by field and sealed with a CRC stored high byte first, damaged copies of sealed records, and a
 * temporary folder that is removed with its contents. Record's setters return the record so calls
 * chain, with sealed() last.
 */
#include "test_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "crc16.h"

namespace nvscan::test {

// Every month counts 31 days and no field is range-checked. For example, 2021-03-04 05:06:07 gives
// ((21·12 + 2)·31 + 3)·24 + 5 = 189053 hours; times 3600, plus 367, that is 680591167.
std::uint32_t controllerTime(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::uint32_t>(
        ((((year - 2000) * 12 + month - 1) * 31 + day - 1) * 24u + static_cast<unsigned>(hour)) *
            3600u +
        static_cast<unsigned>(minute) * 60u + static_cast<unsigned>(second));
}

Record& Record::byte(std::size_t offset, std::uint8_t value) {
    // at() throws std::out_of_range for an offset past the record, so a fixture that writes
    // outside its size fails at once.
    bytes_.at(offset) = value;
    return *this;
}

Record& Record::le16(std::size_t offset, std::uint16_t value) {
    byte(offset, value & 0xFF);
    return byte(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

Record& Record::le32(std::size_t offset, std::uint32_t value) {
    le16(offset, value & 0xFFFF);
    return le16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

Bytes Record::sealed() const {
    Bytes out = bytes_;
    // The CRC covers every byte before the last two. It is written into a copy, so the Record can
    // still take writes and be sealed again.
    const std::uint16_t crc = crc16(out.data(), out.size() - 2);
    out[out.size() - 2] = static_cast<std::uint8_t>(crc >> 8);
    out[out.size() - 1] = static_cast<std::uint8_t>(crc & 0xFF);
    return out;
}

Bytes erasedSlot(std::size_t size) {
    return Bytes(size, 0xFF);
}

Bytes withDamagedData(Bytes record) {
    // Byte 2 is the lowest byte of the time in records built by errorRecord.
    record.at(2) ^= 0x01;
    return record;
}

Bytes withSwappedCrc(Bytes record) {
    std::swap(record[record.size() - 2], record[record.size() - 1]);
    return record;
}

Bytes errorRecord(std::size_t size, unsigned version, std::uint16_t sequence, std::uint32_t time,
                  std::uint8_t errorNumber) {
    return Record(size)
        .le16(0, sequence)
        .le32(2, time)
        .byte(version == 0 ? 6 : 8, errorNumber)
        .sealed();
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nvscan-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it must be given the string's own writable buffer.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    dir_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void writeFile(const std::string& path, const std::vector<Bytes>& records) {
    std::ofstream out(path, std::ios::binary);
    for (const Bytes& record : records) {
        out.write(reinterpret_cast<const char*>(record.data()),
                  static_cast<std::streamsize>(record.size()));
    }
}

std::string dataFile(const std::string& name) {
    return std::string(NVSCAN_TEST_DATA_DIR) + "/" + name;
}

}  // namespace nvscan::test
