// Watch lines of any shape, in both variants: reading never crashes, and a line read and
// written once is written the same way after being read again.
#include "project/WatchLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    TValueDescriptionLists shared;
    auto list = std::make_shared<TValueDescriptionList>();
    shared.UpdateGeneralValueDescriptionList(5, list);
    const TWatchLineContext context{&shared, nullptr, {}};
    for (const bool legacy : {false, true}) {
        TSetData record;
        if (!LineToWatch(line, record, legacy, context))
            continue;
        const QString once = WatchToLine(record);
        TSetData reread;
        if (!LineToWatch(once, reread, false, context))
            std::abort();
        if (WatchToLine(reread) != once)
            std::abort();
    }
    return 0;
}
