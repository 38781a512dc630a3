#include "ScriptedCache.h"

#include <cstring>

namespace orvane::testing {

namespace {

// Holds the most recently constructed TScriptedCache and is null after its destructor; every cache
// call below dereferences it, so the table from Table may only be used while that object lives.
TScriptedCache* g_cache = nullptr;

// Entries read "name type device address length" in decimal, e.g. a one-byte request at 0x100 on
// type 0, device 1 logs "ksCacheRequest 0 1 256 1", the text the tests search for.
void Record(const char* name, std::uint32_t type, std::uint32_t device, std::uint32_t address,
            std::uint32_t length) {
    TFakeBus::Current().Record(
        QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(name)).arg(type).arg(device).arg(address).arg(length));
}

bool InRange(std::uint32_t address, std::uint32_t length) {
    // A range must be non-empty and end within the 0x10000-byte arrays: address 0xFFFF with length
    // 1 ends at 0x10000 and passes, with length 2 it fails.
    return length > 0 && address + length <= 0x10000;
}

std::uint32_t Read(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                   std::uint32_t length, std::uint8_t* buffer) {
    Record("ksCacheRead", type, device, address, length);
    if (!InRange(address, length))
        return 0;
    auto& memory = g_cache->Memory(static_cast<int>(type), device);
    // The cached bytes are copied even when some are stale, so the buffer always holds the last
    // cached value and only the return value tells freshness.
    std::memcpy(buffer, memory.Cached.data() + address, length);
    // One stale byte anywhere in the range makes the whole read report 0.
    for (std::uint32_t i = 0; i < length; ++i) {
        if (memory.Fresh[address + i] == 0)
            return 0;
    }
    return 1;
}

std::uint32_t Request(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                      std::uint32_t length) {
    Record("ksCacheRequest", type, device, address, length);
    // Cyclic requests only log and validate; they change no memory, so freshness comes only from
    // Set, SetFresh or Answer.
    return InRange(address, length) ? 1 : 0;
}

std::uint32_t RequestOnce(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                          std::uint32_t length) {
    Record("ksRequest", type, device, address, length);
    if (!InRange(address, length))
        return 0;
    const TMemoryRange range{static_cast<int>(type), device, address, static_cast<int>(length)};
    g_cache->ReadsQueued.push_back(range);
    // With AnswerReads false the queued range stays as it is until the script calls Answer itself.
    if (g_cache->AnswerReads)
        g_cache->Answer(range);
    return 1;
}

std::uint8_t* Mask(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                   std::uint32_t length) {
    Record("ksCacheMask", type, device, address, length);
    if (!InRange(address, length))
        return nullptr;
    // The pointer leads into the freshness array itself, so the caller reads and can change the
    // live flags of the range.
    return g_cache->Memory(static_cast<int>(type), device).Fresh.data() + address;
}

std::uint32_t Write(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                    std::uint32_t length, const std::uint8_t* data) {
    Record("ksCacheWrite", type, device, address, length);
    if (!InRange(address, length) || data == nullptr)
        return 0;
    const TMemoryRange range{static_cast<int>(type), device, address, static_cast<int>(length)};
    // Every accepted write is kept with a copy of its bytes, whether the controller takes it or
    // not.
    g_cache->Writes.push_back({range, std::vector<std::uint8_t>(data, data + length)});
    // A refused write still reports 1; either way cache and freshness stay untouched, so a written
    // value shows only after a later Answer.
    if (!g_cache->RefuseWrites) {
        auto& memory = g_cache->Memory(static_cast<int>(type), device);
        std::memcpy(memory.Controller.data() + address, data, length);
    }
    return 1;
}

std::uint32_t MaskClear() {
    TFakeBus::Current().Record(QStringLiteral("ksCacheMaskClear"));
    g_cache->ClearFreshness();
    return 1;
}

}  // namespace

TScriptedCache::TScriptedCache() {
    g_cache = this;
}

TScriptedCache::~TScriptedCache() {
    g_cache = nullptr;
}

// Controller and cache get the same bytes; the number of bytes, not range.Length, decides how many
// are written, e.g. {0x01, 0xA4} at 0x120 fills 0x120 and 0x121.
void TScriptedCache::Set(const TMemoryRange& range, std::vector<std::uint8_t> bytes, bool fresh) {
    TMemory& memory = Memory(range.MemoryType, range.DeviceAddress);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        memory.Controller[range.Address + i] = bytes[i];
        memory.Cached[range.Address + i] = bytes[i];
        memory.Fresh[range.Address + i] = fresh ? 1 : 0;
    }
}

void TScriptedCache::ClearFreshness() {
    // Only memories already created are cleared; one first touched later starts zero-filled, which
    // also means stale.
    for (auto& [key, memory] : memories_) memory.Fresh.fill(0);
}

void TScriptedCache::SetFresh(const TMemoryRange& range, bool fresh) {
    TMemory& memory = Memory(range.MemoryType, range.DeviceAddress);
    for (int i = 0; i < range.Length; ++i) memory.Fresh[range.Address + i] = fresh ? 1 : 0;
}

// Memory creates a zero-filled entry on first use, so asking for an unset device returns zeros.
std::vector<std::uint8_t> TScriptedCache::Controller(const TMemoryRange& range) {
    const TMemory& memory = Memory(range.MemoryType, range.DeviceAddress);
    return {memory.Controller.begin() + range.Address,
            memory.Controller.begin() + range.Address + range.Length};
}

// Does what the controller's reply would do: copies its bytes into the cache and marks them fresh.
void TScriptedCache::Answer(const TMemoryRange& range) {
    TMemory& memory = Memory(range.MemoryType, range.DeviceAddress);
    for (int i = 0; i < range.Length; ++i) {
        memory.Cached[range.Address + i] = memory.Controller[range.Address + i];
        memory.Fresh[range.Address + i] = 1;
    }
}

// Starts from the fake's own table so every other call keeps its recording behaviour; only these
// six cache calls are replaced.
TBusExportTable TScriptedCache::Table(TFakeBus& bus) {
    TBusExportTable table = bus.Table();
    table.ksCacheRead = Read;
    table.ksCacheRequest = Request;
    table.ksRequest = RequestOnce;
    table.ksCacheMask = Mask;
    table.ksCacheMaskClear = MaskClear;
    table.ksCacheWrite = Write;
    return table;
}

}  // namespace orvane::testing
