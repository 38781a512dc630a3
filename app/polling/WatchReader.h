// One active watch in one run of the update cycle: its status, its value text, its
// colour and visibility, its edit permission, and what goes to the watches list, the
// elements, the chart and the log.
//
// A value shows only once fresh bytes came since the connection started ("--" before);
// stale bytes and watches of devices that are not confirmed draw grey.
#pragma once

#include "polling/PollingContext.h"
#include "watches/CodecContext.h"
#include "watches/PreparedFormulas.h"

#include <QDateTime>
#include <QString>
#include <span>
#include <vector>

namespace orvane {

// What a run collects over its watches.
struct TRunTally {
    bool InputEnabled = true;   // no watch lacked an address or data without a hide flag
    int GoodCount = 0;
    bool OffsetChanged = false;  // re-plan at the end of the run
};

class TWatchReader {
public:
    TWatchReader(TPollingContext& context, TFormulaVariableSource& variables)
        : context_(context), variables_(variables) {}

    // `previousInputEnabled` is the InputEnabled of the last run (formula errors show only
    // while it is set). The input dialog's element, if any, is cancelled when its editing
    // becomes forbidden.
    void Read(TWatchModel& element, TRunTally& tally, bool previousInputEnabled);
    // The time the run's chart points carry.
    void BeginRun(const QDateTime& runTime) { runTime_ = runTime; }

private:
    struct TReading {
        QString Value;
        bool Grey = false;
        bool Hidden = false;      // hidden by the not-on-bus rule
        bool DeviceGone = false;  // the device is not confirmed: visibility stays
    };

    void UpdateOffset(TWatchModel& element, TRunTally& tally, bool inputEnabled);
    void ReadChecksum(TWatchModel& element, TReading& reading, TRunTally& tally);
    void ReadMemory(TWatchModel& element, TReading& reading, TRunTally& tally, bool inputEnabled);
    QString Decode(TWatchModel& element, std::span<const std::uint8_t> bytes, bool fresh,
                   bool inputEnabled);
    QString OutputFormulaText(TWatchModel& element, bool inputEnabled);
    void UpdateEditPermission(TWatchModel& element);
    void Show(TWatchModel& element, const TReading& reading, bool levelHidden);
    void HandToLog(TWatchModel& element, const QString& value);

    TCodecContext Codec(bool inputEnabled);

    TPollingContext& context_;
    TFormulaVariableSource& variables_;
    int userLevel_ = 0;
    QDateTime runTime_;
    std::vector<std::uint8_t> bytes_;
    TPreparedFormulas formulas_;
};

}  // namespace orvane
