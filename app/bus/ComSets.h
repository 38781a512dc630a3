// The serial settings the device search tries: loopback and baud rate. Each listed device
// may name the settings it supports in the global device list ("SupportedComSets", for
// example "0:1200;1:19200": no loopback at 1200 baud, loopback at 19200 baud).
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

struct TComSet {
    bool ConnectTxToRx = false;
    std::int32_t Baudrate = 0;
    bool operator==(const TComSet&) const = default;
};

using TComSetList = std::vector<TComSet>;

// One item "loopback:baud". The loopback is "0", "1", "True" or "False" in any case, or
// any other integer (nonzero: on); the baud an integer above 0. Nothing when it does not
// convert.
std::optional<TComSet> ParseComSet(QStringView item);

// Appends every item of a "SupportedComSets" text that `list` does not hold yet, in text
// order. Items are separated by ";"; empty items are skipped, and so is an item that does
// not convert (with a trace line), so one bad item never hides the others. Returns the
// number of bad items.
int ApplyComSets(const QString& ComSets, TComSetList& list);

}  // namespace orvane
