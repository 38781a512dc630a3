// What a controller holds: RAM, EEPROM, XRAM, XEEPROM and its flash store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "frame.h"

namespace orvane::sim {

enum class MemoryType : std::uint8_t { Ram = 0, Eeprom = 1, Xram = 2, Xeeprom = 3, Flash = 4 };

struct MemorySizes {
    std::size_t ram = 4096;
    std::size_t eeprom = 2048;
    std::size_t xram = 4096;
    std::size_t xeeprom = 1024;
    std::size_t flash = 0x40000;
};

class Memories {
public:
    explicit Memories(const MemorySizes& sizes);

    Bytes& area(MemoryType type);
    const Bytes& area(MemoryType type) const;

    // The bytes at [address, address + length) or nothing when the range leaves the memory.
    std::optional<std::span<const std::uint8_t>> read(MemoryType type, std::size_t address,
                                                      std::size_t length) const;
    // Writes the bytes when the whole range lies inside the memory; false otherwise.
    bool write(MemoryType type, std::size_t address, std::span<const std::uint8_t> bytes);

private:
    Bytes ram_, eeprom_, xram_, xeeprom_, flash_;
};

// The memory type a read or write request code works on.
std::optional<MemoryType> readTarget(std::uint8_t obj);
std::optional<MemoryType> writeTarget(std::uint8_t obj);

}  // namespace orvane::sim
