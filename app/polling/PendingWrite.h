// The pending write: a value waiting in NewValue until the update cycle writes it, and
// the write's confirmation. A write counts only when the controller confirms it: the
// written range is marked stale, one read is queued behind the write frames, and the
// write succeeds when fresh bytes equal the bytes written. A flag's byte is read afresh
// before its bit changes. Nothing here waits: each run of the cycle takes the write one
// step further, so the cycle never runs inside itself and a stop or a deleted element
// simply ends the write.
#pragma once

#include "polling/PollingContext.h"

#include <QByteArray>
#include <QString>

namespace orvane {

class TPendingWrite {
public:
    static constexpr TMonotonicMs kConfirmLimitMs = 3'000;          // 9,600 baud and above
    static constexpr TMonotonicMs kSlowConfirmLimitMs = 10'000;     // below 9,600 baud
    static constexpr TMonotonicMs kInputDisabledLimitMs = 10'000;   // waiting for InputEnabled
    static constexpr int kSlowBaudrate = 9'600;

    TPendingWrite(TPollingContext& context, TFormulaVariableSource& variables)
        : context_(context), variables_(variables) {}

    const QString& NewValue() const { return newValue_; }
    TWatchModel* NewVisual() const { return newVisual_; }
    bool UpdateNewValueSetRTC() const { return clockValue_; }
    // The write went out and waits for its confirmation (or its flag byte).
    bool InFlight() const { return stage_ != TStage::Idle; }

    // Sets the value to write (raw value text). A value still waiting is replaced; false
    // while a write is in flight.
    bool Set(TWatchModel& element, const QString& rawValue, bool clockValue = false);

    // Step 5 of a run. False when the run must end here.
    bool Run(bool inputEnabled);

    // The element is deleted or the project cleared: its value is dropped.
    void ElementRemoved(const TWatchModel& element);
    // Communication stopped: a write waiting for its confirmation failed.
    void CommunicationStopped();

private:
    enum class TStage { Idle, ReadingFlagByte, Confirming };

    bool Start(bool inputEnabled);
    bool ApplyOffsetFormula(TWatchModel& element, bool inputEnabled);
    void StartFlagRead();
    void ContinueFlagRead();
    void Write();
    void WriteEepromMirror();
    void ContinueConfirmation();
    void RequestReadBack();
    void Succeed();
    void Fail();
    void Clear();
    TMonotonicMs ConfirmLimit();

    TPollingContext& context_;
    TFormulaVariableSource& variables_;
    QString newValue_;
    TWatchModel* newVisual_ = nullptr;
    bool clockValue_ = false;
    TMonotonicMs setAt_ = 0;

    TStage stage_ = TStage::Idle;
    TMemoryRange range_;
    QByteArray bytes_;
    TMonotonicMs deadline_ = 0;
    bool queueEmptyAtReadBack_ = false;
};

// Where an EEPROM parameter is mirrored in RAM or XRAM: the range of the same length,
// only when it lies wholly inside the device's table.
std::optional<TMemoryRange> EepromMirrorRange(const TMemoryRange& eeprom, bool xramTable,
                                              const TDeviceRecord& device);

}  // namespace orvane
