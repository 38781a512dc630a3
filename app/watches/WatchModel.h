// A watch as the logic sees it: its record and the run-time state the update cycle
// keeps. The screen element holds one and shows it; everything here works without a
// screen.
#pragma once

#include "watches/SetData.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace orvane {

struct TWatchModel {
    TSetData DataRecord;
    bool Enabled = true;  // false: greyed out, its reference is unknown to the list file
    bool AddressLoaded = false;
    QString ErrorStr;                // a formula error to show once
    std::uint32_t ResultOffset = 0;  // current result of the offset formula
    double ResultOutput = 0;         // last output value after rounding
    double screenOutput = 0;         // the number colours and logging compare
    QString LogValue;
    QString OldValue;
    bool ForceCustomFontColor = false;
    TColor CustomFontColor = kColorBlack;
};

using TWatchList = QList<TWatchModel*>;

// 1 + the largest WatchID among the watches (1 when there are none).
int GenerateWatchID(const TWatchList& activeElements, const TWatchList& passiveElements);

// The first watch, in list order, with that Reference and WatchID.
TWatchModel* FindWatch(const TWatchList& watches, const QString& reference, int watchId);

}  // namespace orvane
