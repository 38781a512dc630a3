// Fixtures for the record parser tests: records built byte by byte with a correct CRC,
// controller times, and a scratch folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nvscan::test {

using Bytes = std::vector<std::uint8_t>;

// Seconds in controller time (twelve months of 31 days, from 2000-01-01).
std::uint32_t controllerTime(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);

// A record of the given size, zero-filled, that fields are written into; sealed() puts the
// CRC into the last two bytes, high byte first.
class Record {
public:
    explicit Record(std::size_t size) : bytes_(size, 0) {}
    Record& byte(std::size_t offset, std::uint8_t value);
    Record& le16(std::size_t offset, std::uint16_t value);
    Record& le32(std::size_t offset, std::uint32_t value);
    Bytes sealed() const;

private:
    Bytes bytes_;
};

Bytes erasedSlot(std::size_t size);
Bytes withDamagedData(Bytes record);  // one data byte flipped, CRC kept
Bytes withSwappedCrc(Bytes record);   // the right CRC, stored low byte first

// Error-log record: number at byte 6 (version 0) or 8 (later versions).
Bytes errorRecord(std::size_t size, unsigned version, std::uint16_t sequence, std::uint32_t time,
                  std::uint8_t errorNumber);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
void writeFile(const std::string& path, const std::vector<Bytes>& records);
std::string dataFile(const std::string& name);

}  // namespace nvscan::test
