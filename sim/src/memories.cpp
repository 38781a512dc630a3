/*
 * Models the byte areas of a simulated controller: RAM, EEPROM, XRAM, XEEPROM and flash, each a
 * vector sized at construction. RAM and XRAM start as zeros; the other three start filled with
 * 0xFF. area() turns a MemoryType into its vector, and read() and write() check the requested
 * range against that vector before handing out a view or copying bytes in. readTarget() and
 * writeTarget() look up a request code in one shared table to find the memory it works on.
 */
#include "memories.h"

#include <algorithm>

namespace orvane::sim {

Memories::Memories(const MemorySizes& sizes)
    : ram_(sizes.ram, 0),
      eeprom_(sizes.eeprom, 0xFF),
      xram_(sizes.xram, 0),
      xeeprom_(sizes.xeeprom, 0xFF),
      flash_(sizes.flash, 0xFF) {}

Bytes& Memories::area(MemoryType type) {
    switch (type) {
        case MemoryType::Ram:
            return ram_;
        case MemoryType::Eeprom:
            return eeprom_;
        case MemoryType::Xram:
            return xram_;
        case MemoryType::Xeeprom:
            return xeeprom_;
        case MemoryType::Flash:
            return flash_;
    }
    // Only reached for a value outside the enumerators, such as a cast number; it falls back to
    // RAM so that every path returns a reference.
    return ram_;
}

const Bytes& Memories::area(MemoryType type) const {
    // The const overload reuses the switch above; the reference it gets back is only handed out as
    // const.
    return const_cast<Memories*>(this)->area(type);
}

std::optional<std::span<const std::uint8_t>> Memories::read(MemoryType type, std::size_t address,
                                                            std::size_t length) const {
    const Bytes& bytes = area(type);
    // Comparing length with size - address rather than adding the two cannot overflow. For
    // example, with size 4096, address 4090 and length 8, 8 > 6 gives nothing; address equal to
    // size with length 0 gives an empty span.
    if (address > bytes.size() || length > bytes.size() - address) {
        return std::nullopt;
    }
    // The span points into the area itself, so it shows any later write to those bytes.
    return std::span(bytes).subspan(address, length);
}

bool Memories::write(MemoryType type, std::size_t address, std::span<const std::uint8_t> bytes) {
    Bytes& target = area(type);
    if (address > target.size() || bytes.size() > target.size() - address) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), target.begin() + static_cast<std::ptrdiff_t>(address));
    return true;
}

namespace {

struct MemoryCodes {
    std::uint8_t read;
    std::uint8_t write;
    MemoryType type;
};

// Flash has no entry, so neither lookup below ever yields MemoryType::Flash.
constexpr MemoryCodes kMemoryCodes[] = {
    {code::ReadRam, code::WriteRam, MemoryType::Ram},
    {code::ReadEeprom, code::WriteEeprom, MemoryType::Eeprom},
    {code::ReadXram, code::WriteXram, MemoryType::Xram},
    {code::ReadXeeprom, code::WriteXeeprom, MemoryType::Xeeprom},
};

}  // namespace

// A linear search over four entries; a code not in the table gives nothing.
std::optional<MemoryType> readTarget(std::uint8_t obj) {
    for (const MemoryCodes& codes : kMemoryCodes) {
        if (codes.read == obj) {
            return codes.type;
        }
    }
    return std::nullopt;
}

std::optional<MemoryType> writeTarget(std::uint8_t obj) {
    for (const MemoryCodes& codes : kMemoryCodes) {
        if (codes.write == obj) {
            return codes.type;
        }
    }
    return std::nullopt;
}

}  // namespace orvane::sim
