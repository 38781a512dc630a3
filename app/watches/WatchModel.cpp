/*
 * Scans watch lists to hand out new watch IDs and to find a watch by Reference plus WatchID.
 */
#include "watches/WatchModel.h"

#include <algorithm>

namespace orvane {

// Because `largest` starts at 0, empty lists or lists with only non-positive IDs give 1.
int GenerateWatchID(const TWatchList& activeElements, const TWatchList& passiveElements) {
    int largest = 0;
    for (const TWatchList* list : {&activeElements, &passiveElements}) {
        for (const TWatchModel* watch : *list)
            largest = std::max(largest, watch->DataRecord.WatchID);
    }
    return largest + 1;
}

// A watch matches only when both its ID and its Reference are equal.
TWatchModel* FindWatch(const TWatchList& watches, const QString& reference, int watchId) {
    for (TWatchModel* watch : watches) {
        if (watch->DataRecord.WatchID == watchId && watch->DataRecord.Reference == reference) {
            return watch;
        }
    }
    return nullptr;
}

}  // namespace orvane
