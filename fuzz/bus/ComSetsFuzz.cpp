// Any text as a device's "SupportedComSets": every item is applied or skipped, never a
// crash, and only sound combinations (baud above 0) and no duplicates reach the list.
#include "bus/ComSets.h"
#include "platform/DebugTrace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (orvane::SetDebugTraceReceiver({}), true);
    (void)quiet;
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvane::TComSetList list{{false, 1200}};
    orvane::ApplyComSets(text, list);
    for (auto set = list.begin(); set != list.end(); ++set) {
        if (set->Baudrate <= 0 || std::count(list.begin(), list.end(), *set) != 1)
            std::abort();
    }
    return 0;
}
