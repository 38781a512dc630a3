// The bus library's cache as a script: the memories of the controllers and the cache of
// the PC, with the cache calls of the recording fake library replaced by ones that work
// on them. A read queued with ksRequest is answered at once (unless the script holds the
// answers back); a write reaches the controller unless the script makes it refuse.
#pragma once

#include "../bus/FakeBusLibrary.h"
#include "polling/PollingBus.h"

#include <array>
#include <map>
#include <vector>

namespace orvane::testing {

class TScriptedCache {
public:
    TScriptedCache();
    ~TScriptedCache();

    struct TMemory {
        std::array<std::uint8_t, 0x10000> Controller{};
        std::array<std::uint8_t, 0x10000> Cached{};
        std::array<std::uint8_t, 0x10000> Fresh{};
    };
    TMemory& Memory(int type, std::uint32_t device) { return memories_[{type, device}]; }

    // The controller holds `bytes` and the cache has them fresh (or stale).
    void Set(const TMemoryRange& range, std::vector<std::uint8_t> bytes, bool fresh = true);
    void SetFresh(const TMemoryRange& range, bool fresh);
    void ClearFreshness();  // every cached byte stale (ksCacheMaskClear)
    std::vector<std::uint8_t> Controller(const TMemoryRange& range);
    // The controller's memory brought into the cache, fresh.
    void Answer(const TMemoryRange& range);

    bool AnswerReads = true;    // ksRequest is answered at once
    bool RefuseWrites = false;  // the controller keeps its memory (a NACK)
    std::vector<std::pair<TMemoryRange, std::vector<std::uint8_t>>> Writes;
    std::vector<TMemoryRange> ReadsQueued;  // ksRequest

    // The table of the fake with the cache calls replaced.
    TBusExportTable Table(TFakeBus& bus);

private:
    std::map<std::pair<int, std::uint32_t>, TMemory> memories_;
};

class TScriptedCacheSource : public TBusLibrarySource {
public:
    TScriptedCacheSource(TFakeBus& bus, TScriptedCache& cache) : bus_(bus), cache_(cache) {}
    bool Open(TBusExportTable& table, QString& file, QString&) override {
        file = QStringLiteral("scripted");
        table = cache_.Table(bus_);
        return true;
    }
    void Close() override {}

private:
    TFakeBus& bus_;
    TScriptedCache& cache_;
};

}  // namespace orvane::testing
