// A watch as the logic sees it: its record and the run-time state the update cycle
// keeps. The screen element holds one and shows it; everything here works without a
// screen.
#pragma once

#include "watches/SetData.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

namespace orvane {

struct TWatchModel {
    TWatchModel() = default;
    // A watch made from a record, without a default record to overwrite first.
    explicit TWatchModel(const TSetData& record) : DataRecord(record) {}
    explicit TWatchModel(TSetData&& record) : DataRecord(std::move(record)) {}

    TSetData DataRecord;
    bool Enabled = true;  // false: greyed out, its reference is unknown to the list file
    bool AddressLoaded = false;
    QString ErrorStr;                // a formula error to show once
    std::uint32_t ResultOffset = 0;  // current result of the offset formula
    double ResultOutput = -1.0;      // last output value after rounding
    double screenOutput = 0;         // the number colours and logging compare
    QString LogValue;
    QString OldValue;
    bool ForceCustomFontColor = false;   // draw the value in CustomFontColor this cycle
    TColor CustomFontColor = 0x00FFFF;

    // What the update cycle decided at its last run; the screen element draws it.
    QString ActualValue;         // the value text last handed to the element
    QString Status;              // "good", "NotOnBus", ... ("none" before the first run)
    bool Visible = true;
    bool ValueReceived = false;  // fresh bytes came since the connection started
    std::int64_t ValueTimeMs = 0;  // monotonic time of the last fresh bytes
};

using TWatchList = QList<TWatchModel*>;

// 1 + the largest WatchID among the watches (1 when there are none).
int GenerateWatchID(const TWatchList& activeElements, const TWatchList& passiveElements);

// The first watch, in list order, with that Reference and WatchID.
TWatchModel* FindWatch(const TWatchList& watches, const QString& reference, int watchId);

}  // namespace orvane
