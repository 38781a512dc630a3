// Small builders for watch models used by several tests.
#pragma once

#include "watches/WatchModel.h"
#include "watches/WatchTypes.h"

namespace orvane::test {

inline TWatchModel MakeWatch(const QString& type = WatchType::RamValue, int format = 2,
                             int length = 1, bool highByteFirst = true) {
    TWatchModel watch;
    watch.DataRecord.WatchType = type;
    watch.DataRecord.Format = format;
    watch.DataRecord.ArrayLength = length;
    watch.DataRecord.DisplayLBF = highByteFirst;
    return watch;
}

}  // namespace orvane::test
