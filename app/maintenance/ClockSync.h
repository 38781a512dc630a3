// The clock synchronisation of the update cycle: the first clock watch whose raw value
// differs from the PC's UTC clock gets the PC's value as its pending write, one field per
// cycle; a seconds watch gives way to a later differing watch.
#pragma once

#include "watches/WatchModel.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

struct TClockWatch {
    QString Reference;
    QString RawValue;
};

struct TClockWrite {
    int Index = -1;  // into the watches
    QString NewValue;
};

// The clock field a reference names ("RtcSetUtcHour" …, any case), with the PC's value
// for it (the year minus 2000); nothing for other references.
std::optional<int> PcClockValue(const QString& reference, const QDateTime& utc, bool* seconds = nullptr);

std::optional<TClockWrite> PendingClockWrite(const std::vector<TClockWatch>& watches,
                                             const QDateTime& pcUtc);

// The same over the screen's active watches; a clock watch not read yet is left alone.
struct TClockElementWrite {
    TWatchModel* Element = nullptr;
    QString NewValue;
};
std::optional<TClockElementWrite> PendingClockWrite(const TWatchList& active, const QDateTime& pcUtc);

}  // namespace orvane
