// Everything one update cycle works with, lent by the main window.
#pragma once

#include "devices/DeviceTable.h"
#include "platform/Clock.h"
#include "polling/PollingBus.h"
#include "polling/PollingHost.h"
#include "watches/FormulaReferences.h"
#include "watches/WatchModel.h"

#include <optional>

namespace orvane {

struct TPollingSinks {
    TElementSink* Elements = nullptr;
    TWatchesListSink* WatchesList = nullptr;
    TChartSink* Chart = nullptr;
    TLogSink* Log = nullptr;
};

struct TPollingContext {
    TPollingBus& Bus;
    TPollingHost& Host;
    TDeviceTable& Devices;
    TWatchList& ActiveElements;
    TWatchList& PassiveElements;
    const TClock& Clock;
    TElementSink& Elements;
    TWatchesListSink& WatchesList;
    TChartSink& Chart;
    TLogSink& Log;
};

// The bus cache as the formulas read it.
class TPollingCacheReader : public TCacheReader {
public:
    explicit TPollingCacheReader(TPollingBus& bus) : bus_(bus) {}
    bool ReadCache(int memoryType, std::uint32_t deviceAddress, std::uint32_t address, int length,
                   std::uint8_t* bytes) override {
        return bus_.CacheRead({memoryType, deviceAddress, address, length}, bytes);
    }

private:
    TPollingBus& bus_;
};

// Bound formula variables, read with the session's addressing of the moment.
class TPollingVariables : public TFormulaVariableSource {
public:
    TPollingVariables(const TWatchList& activeElements, TPollingBus& bus)
        : active_(activeElements), bus_(bus), cache_(bus) {}
    std::optional<double> GetValueFormula(const TWatchModel& element, const QString& kind,
                                          const QString& variable) override {
        TFormulaReferences references(active_, cache_, bus_.Addressing());
        return references.GetValueFormula(element, kind, variable);
    }

private:
    const TWatchList& active_;
    TPollingBus& bus_;
    TPollingCacheReader cache_;
};

// The watch's memory with its current offset; empty when it has none or the range leaves
// the 16-bit address space.
std::optional<TMemoryRange> WatchRange(const TWatchModel& element,
                                       const TSessionAddressing& addressing);

// The device answered and runs the firmware of its list file (the program's own pseudo
// device always counts as confirmed).
bool DeviceConfirmed(const TDeviceTable& devices, std::uint32_t device);

// The offset formula's result, rounded (halves to even); empty on a failure. Callers
// decide what a negative result means.
std::optional<double> EvaluateOffsetFormula(const TWatchModel& element,
                                            TFormulaVariableSource& variables);

}  // namespace orvane
