/*
 * Turns each active watch into what the run shows, logs and charts. Read chooses one of three
 * branches: no reference, disabled or locked, or live. The live branch updates the offset, fills a
 * TReading through ReadChecksum or ReadMemory, and hands it to Show. Show passes the value to the
 * watches list, the element, the log and the chart. Decode sets the record's rawValue and builds
 * the text from the output formula, the array-as-number form or BufToStr. The TRunTally collects
 * GoodCount, OffsetChanged and InputEnabled across all watches for the cycle to act on after the
 * run.
 */
#include "polling/WatchReader.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "polling/ChartPoint.h"
#include "polling/EditPermission.h"
#include "polling/SoakTrace.h"
#include "polling/WatchStatus.h"
#include "watches/Formula.h"
#include "watches/RawTimestamp.h"
#include "watches/ValueDecoder.h"
#include "watches/WatchReference.h"
#include "watches/WatchTypes.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// Shown when there is no value; Show compares against it to skip timestamp formatting.
const QString kNoValue = QStringLiteral("--");
const QString kErrorInFormula = QStringLiteral("Error in formula");

// A snapshot taken before a read, so ShowState is called only when the shown look changed.
struct TShownState {
    bool Visible;
    bool Forced;
    TColor Color;
    bool operator==(const TShownState&) const = default;
};

TShownState ShownState(const TWatchModel& element) {
    return {element.Visible, element.ForceCustomFontColor, element.CustomFontColor};
}

QString ChecksumText(std::uint32_t checksum, int arrayLength) {
    // Eight upper-case hex digits: 0x1A2B gives "00001A2B". Array length 2 keeps "1A2B"; any other
    // length gives "0000 1A2B".
    QString text = QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0')).toUpper();
    if (arrayLength == 2)
        return text.right(4);
    return text.insert(4, QLatin1Char(' '));
}

}  // namespace

TCodecContext TWatchReader::Codec(bool inputEnabled) {
    TCodecContext codec;
    codec.Units = context_.Host.Units();
    codec.InputEnabled = inputEnabled;
    codec.Variables = &variables_;
    // The key goes through the language texts and is shown in an error box with one OK button.
    codec.ShowMessage = [](const QString& key) {
        MessageBoxes().ShowMessage(GetLanguageText(key), mtError, mbOK);
    };
    return codec;
}

void TWatchReader::Read(TWatchModel& element, TRunTally& tally, bool inputEnabled) {
    TSetData& record = element.DataRecord;
    // The user level is read again for each watch, and ReadMemory uses it too.
    userLevel_ = context_.Host.UserLevel();
    const bool levelHidden = userLevel_ < record.HideWatchForUserLevelLessThan;
    const TShownState before = ShownState(element);
    // Status and forced colour start fresh on every read; the branches and Show set them again.
    element.Status = WatchStatus::None;
    element.ForceCustomFontColor = false;
    TReading reading;
    // A watch without a found reference shows only from user level 4 up and when its level allows
    // it. Checksum watches never take this branch.
    if (!record.Found && record.HideWatchWithoutReference &&
        record.WatchType != WatchType::RomChecksum) {
        element.Status = WatchStatus::NoReference;
        element.Visible = userLevel_ >= 4 && !levelHidden;
    } else if (!element.Enabled || record.Locked) {
        // A disabled or locked watch never reaches Show, so its list row and element text stay as
        // they were; only the log receives kNoRawValue as a number.
        record.rawValue = kNoRawValue;
        element.Status = element.Enabled ? WatchStatus::Locked : WatchStatus::NotEnabled;
        HandToLog(element, QString::number(kNoRawValue));
        element.Visible = !levelHidden;
    } else {
        // The offset is updated before the range is computed, so a new offset takes effect in the
        // same run.
        UpdateOffset(element, tally, inputEnabled);
        if (record.WatchType == WatchType::RomChecksum) {
            ReadChecksum(element, reading, tally);
        } else if (!element.AddressLoaded) {
            record.rawValue = kNoRawValue;
            reading.Value = kNoValue;
            element.Status = WatchStatus::NoAddress;
            tally.InputEnabled = false;
        } else {
            ReadMemory(element, reading, tally, inputEnabled);
        }
        Show(element, reading, levelHidden);
    }
    if (!(ShownState(element) == before))
        context_.Elements.ShowState(element);
}

void TWatchReader::UpdateOffset(TWatchModel& element, TRunTally& tally, bool inputEnabled) {
    if (!IsFormulaSet(element.DataRecord.FormulaOffset))
        return;
    const std::optional<double> result = EvaluateOffsetFormula(element, variables_);
    if (!result) {
        // The error text is set only while input is enabled; the old offset stays either way.
        if (inputEnabled)
            element.ErrorStr = kErrorInFormula;
        return;
    }
    double offset = *result;
    // A negative offset becomes 0, and a debug line names the watch.
    if (offset < 0) {
        offset = 0;
        context_.Host.AddDebugLine(
            QStringLiteral("Watch [%1] contains a negative offset, set to 0.")
                .arg(element.DataRecord.Description));
    }
    // Capped at 65536: a result of 70000 stores 65536, and WatchRange then rejects every length,
    // since the range passes 0xFFFF.
    const auto stored = static_cast<std::uint32_t>(std::min(offset, 65536.0));
    if (stored != element.ResultOffset) {
        element.ResultOffset = stored;
        tally.OffsetChanged = true;
    }
}

void TWatchReader::ReadChecksum(TWatchModel& element, TReading& reading, TRunTally& tally) {
    const TSetData& record = element.DataRecord;
    const TWatchLocation location = GetWatchLocation(record, context_.Bus.Addressing());
    const std::uint32_t checksum = context_.Bus.DeviceChecksum(location.DeviceAddress);
    // An unconfirmed device shows "--". When the record asks for it, the watch is also greyed, and
    // hidden outside the editor.
    if (!DeviceConfirmed(context_.Devices, location.DeviceAddress)) {
        reading.Value = kNoValue;
        element.Status = WatchStatus::DeviceNotOnBus;
        if (record.HideWatchDeviceNotOnBus) {
            reading.Grey = true;
            reading.Hidden = !context_.Host.EditorMode();
        }
    } else {
        reading.Value = ChecksumText(checksum, record.ArrayLength);
        // A checksum of 0 is still shown, but its status is NoChecksum and it does not count as
        // good.
        element.Status = checksum != 0 ? WatchStatus::Good : WatchStatus::NoChecksum;
        if (checksum != 0)
            ++tally.GoodCount;
    }
}

void TWatchReader::ReadMemory(TWatchModel& element, TReading& reading, TRunTally& tally,
                              bool inputEnabled) {
    TSetData& record = element.DataRecord;
    const std::optional<TMemoryRange> range = WatchRange(element, context_.Bus.Addressing());
    // No usable range gives "--", no address, and input off for the next run.
    if (!range) {
        record.rawValue = kNoRawValue;
        reading.Value = kNoValue;
        element.Status = WatchStatus::NoAddress;
        tally.InputEnabled = false;
        return;
    }
    // Counted before the device and freshness checks, so watches on absent devices or not on the
    // bus count too.
    ++tally.GoodCount;
    if (!DeviceConfirmed(context_.Devices, range->DeviceAddress)) {
        // The device is gone: its last value stays, grey, and nothing is logged.
        record.rawValue = kNoRawValue;
        element.Status = WatchStatus::DeviceNotOnBus;
        reading.Grey = true;
        reading.Value = element.ValueReceived ? element.ActualValue : kNoValue;
        reading.DeviceGone = true;
        return;
    }
    // The buffer is resized and zeroed for each watch; Decode runs on it whether or not the read
    // was fresh.
    bytes_.assign(static_cast<std::size_t>(range->Length), 0);
    const bool fresh = context_.Bus.CacheRead(*range, bytes_.data());
    if (fresh) {
        element.Status = WatchStatus::Good;
        element.ValueReceived = true;
        element.ValueTimeMs = context_.Clock.MonotonicMs();
        if (TSoakTrace* trace = TSoakTrace::Active())
            trace->FreshRead(element, *range, bytes_);
    } else {
        element.Status = WatchStatus::NotOnBus;
        reading.Grey = true;
        // With either hide flag the watch hides below user level 4. Otherwise input goes off, and
        // outside a bus init the range is requested again.
        if (record.HideWatchDeviceNotOnBus || record.HideWatchWhenNotOnBus) {
            reading.Hidden = userLevel_ < 4;
        } else {
            tally.InputEnabled = false;
            if (!context_.Bus.BusInitRunning())
                context_.Bus.CacheRequest(*range);
        }
    }
    reading.Value = Decode(element, bytes_, fresh, inputEnabled);
    // A watch that never received a value shows "--" whatever Decode returned.
    if (!element.ValueReceived)
        reading.Value = kNoValue;
}

QString TWatchReader::Decode(TWatchModel& element, std::span<const std::uint8_t> bytes, bool fresh,
                             bool inputEnabled) {
    TSetData& record = element.DataRecord;
    if (IsValueWatchType(record.WatchType)) {
        record.rawValue = static_cast<int>(ArrayToNumber(bytes, element));
    } else if (record.WatchType == WatchType::Flag) {
        // A flag takes bit Address % 8 of its first byte: Address 11 picks bit 3, so byte 0x08
        // gives 1.
        record.rawValue = (bytes[0] >> (record.Address % 8)) & 1;
    } else {
        // Gauges and value images: their first byte.
        record.rawValue = fresh ? bytes[0] : kNoRawValue;
    }
    QString value;
    if (IsFormulaSet(record.FormulaOutput))
        value = OutputFormulaText(element, inputEnabled);
    else if (record.InterpretArrAsNr)
        value = ArrayToNumberText(bytes, element);
    else
        value = BufToStr(bytes, element, Codec(inputEnabled));
    // A trimmed "-32768" is shown as "--".
    if (QStringView(value).trimmed() == u"-32768")
        return kNoValue;
    return value;
}

QString TWatchReader::OutputFormulaText(TWatchModel& element, bool inputEnabled) {
    const QString kind = QStringLiteral("Output");
    const auto x = variables_.GetValueFormula(element, kind, QStringLiteral("X"));
    const auto y = variables_.GetValueFormula(element, kind, QStringLiteral("Y"));
    const auto z = variables_.GetValueFormula(element, kind, QStringLiteral("Z"));
    TFormulaResult result;
    // If any variable is unbound, result stays empty and the watch shows "--".
    if (x && y && z) {
        result = formulas_.EvaluateOutput(element.DataRecord.FormulaOutput, context_.Host.Units(), *x, *y, *z);
    }
    if (!result.value) {
        if (inputEnabled)
            element.ErrorStr = kErrorInFormula;
        return kNoValue;
    }
    const int precision = element.DataRecord.Precision;
    // The stored ResultOutput is rounded to the precision, while the text is formatted from the
    // unrounded result and starts with a blank.
    element.ResultOutput = RoundToPrecision(*result.value, precision);
    element.screenOutput = element.ResultOutput;
    return QLatin1Char(' ') + FormatFormulaResult(*result.value, precision);
}

void TWatchReader::UpdateEditPermission(TWatchModel& element) {
    TSetData& record = element.DataRecord;
    bool allowed = false;
    // A test-mode output bit is editable only while test mode is active.
    if (record.isTestModeOutputBit) {
        allowed = context_.Host.TestModeActive();
    } else if (record.limitEditingEnabled && IsReferenceSet(record.limitEditingWatch)) {
        const TWatchReference named = SplitWatchReference(record.limitEditingWatch);
        const TWatchModel* watch =
            named.WatchID ? FindWatch(context_.ActiveElements, named.Reference, *named.WatchID)
                          : nullptr;
        // A reference without an ID, or one naming no active watch, leaves AlterValue as it was.
        if (watch == nullptr)
            return;
        // A condition on a value that is not live forbids editing.
        allowed = watch->Status == WatchStatus::Good &&
                  EditConditionHolds(record, watch->DataRecord.rawValue);
    } else {
        return;
    }
    if (allowed == record.AlterValue)
        return;
    // Losing permission closes an open input dialog first; any change then makes the element
    // re-apply its settings.
    if (!allowed)
        context_.Host.CancelInputDialog(element);
    record.AlterValue = allowed;
    context_.Elements.ProcessNewSettings(element);
}

void TWatchReader::Show(TWatchModel& element, const TReading& reading, bool levelHidden) {
    TSetData& record = element.DataRecord;
    QString value = reading.Value;
    // Timestamp conversion is skipped for "--" and for a device that is gone.
    if (record.OutputIsTimestamp && value != kNoValue && !reading.DeviceGone)
        value = TimestampDisplayText(value, record);
    // Permission is updated on every live read, before any greying.
    UpdateEditPermission(element);
    // A watch also greys when its raw value equals the configured value.
    const bool greyOnValue =
        record.GrayOutWatchOnValue && record.rawValue == record.GrayOutWatchValue;
    if (reading.Grey || greyOnValue) {
        element.ForceCustomFontColor = true;
        element.CustomFontColor = kColorGrey;
    }
    context_.WatchesList.ShowRow(element, value, element.Status);
    // For a gone device, reading.Value already held the old ActualValue, so the shown text does
    // not change.
    element.ActualValue = value;
    context_.Elements.UpdateValue(element);
    // A gone device is neither logged nor charted, and its visibility stays as it was.
    if (reading.DeviceGone)
        return;
    HandToLog(element, value);
    element.Visible = !levelHidden && !reading.Hidden;
}

void TWatchReader::HandToLog(TWatchModel& element, const QString& value) {
    const TSetData& record = element.DataRecord;
    if (!record.Log)
        return;
    // Every status is logged, but only good values become chart points, all stamped with the run's
    // time.
    context_.Log.LogValue(element, value, element.Status);
    if (element.Status == WatchStatus::Good) {
        context_.Chart.AddPoint(ChartSeriesName(record, context_.Host.Units()), record.ChartYAxis,
                                ChartNumber(element, value), runTime_);
    }
    // LogValue is updated only for watches that log.
    element.LogValue = value;
}

}  // namespace orvane
