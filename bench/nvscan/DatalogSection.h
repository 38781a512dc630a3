// A full 1 MiB data-log section for the conversion benchmarks: 4,096 type-1 records of 256
// bytes (four samples each, full-range bytes so every flag and state text occurs), the ring
// wrapped so the newest record sits in the middle, and a list file giving its geometry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "crc16.h"

namespace orvane::bench {

constexpr std::size_t kDatalogRecordSize = 256;
constexpr std::size_t kDatalogRecords = 4096;

struct DatalogSection {
    std::filesystem::path dir;
    std::string listFile;
    std::string section;
    std::string csv;
};

inline void putLe(std::vector<std::uint8_t>& record, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        record[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::vector<std::uint8_t> sampleRecord(std::uint16_t sequence, std::mt19937& random) {
    constexpr std::uint32_t kFirstTime = 700000000;
    std::vector<std::uint8_t> record(kDatalogRecordSize);
    for (std::size_t i = 8; i < kDatalogRecordSize - 2; ++i) {
        record[i] = static_cast<std::uint8_t>(random());
    }
    putLe(record, 0, sequence, 2);
    putLe(record, 2, 1, 2);
    putLe(record, 4, kFirstTime + sequence * 60u, 4);
    for (std::size_t offset : {68u, 130u, 192u}) {
        putLe(record, offset, 15, 2);  // time step
    }
    const std::uint16_t crc = nvscan::crc16(record.data(), kDatalogRecordSize - 2);
    record[kDatalogRecordSize - 2] = static_cast<std::uint8_t>(crc >> 8);
    record[kDatalogRecordSize - 1] = static_cast<std::uint8_t>(crc & 0xFF);
    return record;
}

// Writes the section and its list file into `dir` (created).
inline DatalogSection writeDatalogSection(const std::filesystem::path& dir) {
    DatalogSection made;
    made.dir = dir;
    std::filesystem::create_directories(made.dir);
    made.listFile = (made.dir / "controller.lst").string();
    made.section = (made.dir / "datalog.bin").string();
    made.csv = (made.dir / "datalog.csv").string();
    std::ofstream(made.listFile) << "Label OV_NVS_DATALOG_VERSION NVS Label: 1\n"
                                    "Label OV_NVS_DATALOG_SECTION_BEGIN NVS Label: 0x10000\n"
                                    "Label OV_NVS_DATALOG_SECTION_SIZE NVS Label: 0x100000\n"
                                    "Label OV_NVS_DATALOG_RECORD_SIZE NVS Label: 256\n";
    std::ofstream section(made.section, std::ios::binary);
    std::mt19937 random(2024);
    for (std::size_t slot = 0; slot < kDatalogRecords; ++slot) {
        const auto sequence = static_cast<std::uint16_t>((slot + kDatalogRecords / 2) % kDatalogRecords);
        const auto record = sampleRecord(sequence, random);
        section.write(reinterpret_cast<const char*>(record.data()), kDatalogRecordSize);
    }
    return made;
}

}  // namespace orvane::bench
