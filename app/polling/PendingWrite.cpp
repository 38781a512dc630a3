/*
 * Carries one write from the value a caller sets to its confirmation, advancing one step per run
 * of the update cycle. Set stores the value and element. When idle with a value waiting, Run calls
 * Start, which applies the offset formula, resolves the watch's range, and then either writes at
 * once or first reads a flag's byte. Write puts the bytes into the cache, mirrors an EEPROM
 * parameter into its RAM or XRAM table, and then queues read-backs until the fresh bytes match or
 * the deadline passes. Succeed, Fail and Clear each return the write to Idle.
 */
#include "polling/PendingWrite.h"

#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"
#include "watches/Formula.h"
#include "watches/ValueEncoder.h"
#include "watches/WatchTypes.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

const QString kNoAddressYet =
    QStringLiteral("This watch does not have an address yet. Please try later...");

bool InsideTable(std::int64_t address, int length, std::int64_t begin, std::int64_t end) {
    // Strictly after begin and ending before end: with begin 0x100 and end 0x200, address 0x100 is
    // outside, 0x101 with length 4 is inside, and 0x1FC with length 4 ends at 0x1FF, still inside.
    return begin < address && address + length - 1 < end;
}

}  // namespace

std::optional<TMemoryRange> EepromMirrorRange(const TMemoryRange& eeprom, bool xramTable,
                                              const TDeviceRecord& device) {
    if (eeprom.MemoryType != kMemoryEeprom)
        return std::nullopt;
    // -1 in a table field means the device has no such table. In the RAM table the EEPROM address
    // counts from begin; for XRAM the table offset is subtracted first, so begin 0x2000, offset
    // 0x100 and EEPROM address 0x140 give 0x2040.
    std::int64_t begin = 0, end = 0, address = 0;
    if (!xramTable) {
        begin = device.E2promRamTableBegin;
        end = device.E2promRamTableEnd;
        if (begin == -1 || end == -1)
            return std::nullopt;
        address = begin + eeprom.Address;
    } else {
        begin = device.E2promXRamTableBegin;
        end = device.E2promXRamTableEnd;
        const std::int64_t offset = device.E2promXRamTableOffset;
        if (begin == -1 || end == -1 || offset == -1)
            return std::nullopt;
        address = std::int64_t{eeprom.Address} - offset + begin;
    }
    // The mirror must also fit a 16-bit address.
    if (begin >= end || !InsideTable(address, eeprom.Length, begin, end) || address > 0xFFFF)
        return std::nullopt;
    return TMemoryRange{xramTable ? kMemoryXRam : kMemoryRam, eeprom.DeviceAddress,
                        static_cast<std::uint32_t>(address), eeprom.Length};
}

bool TPendingWrite::Set(TWatchModel& element, const QString& rawValue, bool clockValue) {
    if (InFlight())
        return false;
    newValue_ = rawValue;
    newVisual_ = &element;
    clockValue_ = clockValue;
    // The time is stamped so that Run can give up on a value that waits too long for input to be
    // enabled.
    setAt_ = context_.Clock.MonotonicMs();
    return true;
}

bool TPendingWrite::Run(bool inputEnabled) {
    switch (stage_) {
        case TStage::ReadingFlagByte:
            ContinueFlagRead();
            return true;
        case TStage::Confirming:
            ContinueConfirmation();
            return true;
        case TStage::Idle:
            break;
    }
    // Idle with nothing set, the run simply continues.
    if (newValue_.isEmpty())
        return true;
    if (!inputEnabled) {
        // While input is disabled the value keeps waiting; once kInputDisabledLimitMs (10 s) have
        // passed since Set, the write fails.
        if (context_.Clock.MonotonicMs() - setAt_ >= kInputDisabledLimitMs)
            Fail();
        return true;
    }
    // Only Start can end the run, and only through a failed offset formula.
    return Start(inputEnabled);
}

bool TPendingWrite::Start(bool inputEnabled) {
    TWatchModel* element = newVisual_;
    // With no element to write to, the value is dropped.
    if (element == nullptr) {
        Clear();
        return true;
    }
    // The offset formula runs first, so a failed formula ends the run before anything is written.
    if (!ApplyOffsetFormula(*element, inputEnabled))
        return false;
    const TSetData& record = element->DataRecord;
    // A test-mode output bit goes straight to the host, where any value other than "0" sets it,
    // and it counts as done with no bus traffic.
    if (record.isTestModeOutputBit) {
        context_.Host.SetTestModeOutputBit(record.TestModeOutputBitNr, newValue_ != QLatin1String("0"));
        Succeed();
        return true;
    }
    const std::optional<TMemoryRange> range = WatchRange(*element, context_.Bus.Addressing());
    // Without a loaded address, a range or a confirmed device, the value is dropped rather than
    // kept for a later run.
    if (!element->AddressLoaded || !range ||
        !DeviceConfirmed(context_.Devices, range->DeviceAddress)) {
        const bool asked = !clockValue_;  // the clock's own write tells nobody
        Clear();
        if (asked)
            MessageBoxes().ShowMessage(GetLanguageText(kNoAddressYet), mtError, mbOK);
        return true;
    }
    range_ = *range;
    // A flag occupies one bit of one byte, so only that byte is read and then rewritten with the
    // bit changed.
    if (IsFlagType(record.WatchType)) {
        range_.Length = 1;
        StartFlagRead();
        return true;
    }
    const TByteResult bytes = IntToByteArray(*element, newValue_);
    // The encoded length must equal the range length exactly; otherwise nothing is written and
    // only a debug trace records why.
    if (!bytes.Accepted || bytes.Bytes.size() != range_.Length) {
        DebugTrace(QStringLiteral("New value %1 not written: %2").arg(newValue_, bytes.MessageKey));
        Clear();
        return true;
    }
    bytes_ = bytes.Bytes;
    Write();
    return true;
}

bool TPendingWrite::ApplyOffsetFormula(TWatchModel& element, bool inputEnabled) {
    if (!IsFormulaSet(element.DataRecord.FormulaOffset))
        return true;
    const std::optional<double> offset = EvaluateOffsetFormula(element, variables_);
    if (offset) {
        // The offset is clamped before it becomes ResultOffset: -3 gives 0 and 70000 gives 65535.
        element.ResultOffset = static_cast<std::uint32_t>(std::clamp(*offset, 0.0, 65535.0));
        return true;
    }
    const QString reference = element.DataRecord.Reference;
    Clear();
    // The user is asked whether to stop only when input is enabled, even for a clock write. Yes
    // sets StopUpdateTimer, so the cycle ends after this run.
    if (inputEnabled) {
        QString text = GetLanguageText(QStringLiteral("Msg_Error_Formula_Stop"));
        text.replace(QLatin1String("WATCHNAME"), reference);
        if (MessageBoxes().ShowMessageModal(text, mtError, mbYes | mbNo) == mrYes)
            context_.Bus.SetStopUpdateTimer(true);
    }
    return false;
}

void TPendingWrite::StartFlagRead() {
    stage_ = TStage::ReadingFlagByte;
    // The flag read shares the confirmation deadline: 3 s at 9,600 baud or faster, 10 s below.
    deadline_ = context_.Clock.MonotonicMs() + ConfirmLimit();
    // Marking the byte stale first makes CacheRead fail until fresh data arrives, so an old cached
    // byte is never changed and written back.
    context_.Bus.MarkStale(range_);
    context_.Bus.RequestOnce(range_);
}

void TPendingWrite::ContinueFlagRead() {
    std::uint8_t byte = 0;
    if (!context_.Bus.CacheRead(range_, &byte)) {
        // While the byte is still stale, later runs keep waiting until the deadline.
        if (context_.Clock.MonotonicMs() >= deadline_)
            Fail();
        return;
    }
    // The bit number is the watch's address modulo 8. "0" clears it and any other value sets it:
    // byte 0x0F at address 13 (bit 5) with value "1" gives 0x2F.
    const int bit = static_cast<int>(newVisual_->DataRecord.Address % 8);
    if (newValue_ == QLatin1String("0"))
        byte = static_cast<std::uint8_t>(byte & ~(1u << bit));
    else
        byte = static_cast<std::uint8_t>(byte | (1u << bit));
    bytes_ = QByteArray(1, static_cast<char>(byte));
    Write();
}

void TPendingWrite::Write() {
    // A rejected cache write fails the write at once.
    if (!context_.Bus.CacheWrite(range_, reinterpret_cast<const std::uint8_t*>(bytes_.constData()))) {
        Fail();
        return;
    }
    // The host is told right after the cache write, before any confirmation.
    context_.Host.MatrixValueWritten(*newVisual_, bytes_);
    // The pseudo device is the program's own: nothing goes on the bus to confirm.
    if (range_.DeviceAddress == ksBusAddrInternal) {
        Succeed();
        return;
    }
    // The mirror is written before confirmation starts; a failed mirror write is only traced and
    // does not fail the write.
    WriteEepromMirror();
    stage_ = TStage::Confirming;
    deadline_ = context_.Clock.MonotonicMs() + ConfirmLimit();
    RequestReadBack();
}

void TPendingWrite::WriteEepromMirror() {
    const std::optional<TMemoryRange> mirror =
        EepromMirrorRange(range_, newVisual_->DataRecord.XRamTable,
                          context_.Devices[static_cast<int>(range_.DeviceAddress)]);
    if (mirror &&
        !context_.Bus.CacheWrite(*mirror, reinterpret_cast<const std::uint8_t*>(bytes_.constData()))) {
        DebugTrace(QStringLiteral("EEPROM mirror at %1 not written").arg(mirror->Address));
    }
}

void TPendingWrite::RequestReadBack() {
    // Answers arriving after the queue was seen empty come from after the write.
    queueEmptyAtReadBack_ = context_.Bus.ItemsInQueue() == 0;
    context_.Bus.MarkStale(range_);
    context_.Bus.RequestOnce(range_);
}

void TPendingWrite::ContinueConfirmation() {
    // The buffer is as long as the range. Start ensured the bytes match that length, and the flag
    // path uses one byte on both sides.
    std::vector<std::uint8_t> read(static_cast<std::size_t>(range_.Length));
    if (context_.Bus.CacheRead(range_, read.data())) {
        if (std::equal(read.begin(), read.end(), bytes_.begin(), bytes_.end(),
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
            Succeed();
            return;
        }
        // Different bytes may be an answer to a read sent before the write: only an answer
        // to a read queued after the write frames had left decides.
        if (queueEmptyAtReadBack_) {
            Fail();
            return;
        }
        // A mismatch while the queue was still busy may be an old answer, so the range is marked
        // stale and read again.
        RequestReadBack();
    }
    // The deadline holds whether or not fresh bytes arrived, so repeated mismatches still end in
    // failure.
    if (context_.Clock.MonotonicMs() >= deadline_)
        Fail();
}

void TPendingWrite::Succeed() {
    // The flags are copied before Clear resets them.
    const bool clockValue = clockValue_;
    const bool reboot = newVisual_ != nullptr && newVisual_->DataRecord.InformUserDeviceReboot;
    Clear();
    const QString ok = GetLanguageText(QStringLiteral("Msg_New_Value_Send_OK"));
    // A reboot notice is shown with 0 even for a clock write; otherwise the plain notice is shown
    // with 500, and only for writes that are not the clock's.
    if (reboot) {
        context_.Host.ShowInformation(
            ok + QStringLiteral(",\n") +
                GetLanguageText(QStringLiteral("Msg_InformUserDeviceReboot")),
            0);
    } else if (!clockValue) {
        context_.Host.ShowInformation(ok, 500);
    }
}

void TPendingWrite::Fail() {
    const bool clockValue = clockValue_;
    Clear();
    if (!clockValue)
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_New_Value_Send_Error")));
}

// range_, bytes_ and deadline_ are left as they are; each is set afresh before its next use.
void TPendingWrite::Clear() {
    newValue_.clear();
    newVisual_ = nullptr;
    clockValue_ = false;
    stage_ = TStage::Idle;
}

TMonotonicMs TPendingWrite::ConfirmLimit() {
    // 9,600 baud counts as fast: 9,600 gives 3,000 ms and 4,800 gives 10,000 ms.
    return context_.Bus.Baudrate() >= kSlowBaudrate ? kConfirmLimitMs : kSlowConfirmLimitMs;
}

void TPendingWrite::ElementRemoved(const TWatchModel& element) {
    // Only addresses are compared, so the removed element is never dereferenced here.
    if (newVisual_ == &element)
        Clear();
}

void TPendingWrite::CommunicationStopped() {
    // Only a write in flight reports a failure; a value still waiting for its first run is dropped
    // silently.
    const bool failed = InFlight() && !clockValue_;
    Clear();
    if (failed) {
        MessageBoxes().ShowMessage(GetLanguageText(QStringLiteral("Msg_New_Value_Send_Error")),
                                   mtError, mbOK);
    }
}

}  // namespace orvane
