// The test-mode window's logic: the output-frame tag resolved in the target's own list
// file, enabling and disabling test mode, the repeat timer that sends the output frame and
// then re-enables test mode, and the revert: whenever test mode was enabled, closing the
// window, stopping it, the communication stopping (stop, restart, exit: sent and waited
// out first), or the link coming back after a loss sends 0x41.
#pragma once

#include "devices/DeviceTable.h"
#include "devices/GlobalDeviceList.h"
#include "maintenance/TestModeOutputs.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace orvane {

inline constexpr char kTestModeTag[] = "RLTAG_TestModeInputData";
inline constexpr std::uint8_t kTestModeEnable = 0x40;
inline constexpr std::uint8_t kTestModeDisable = 0x41;
// A device that has not answered the window's frames for so long is a lost link.
inline constexpr TMonotonicMs kTestModeNoAnswerMs = 5'000;

struct TTestModeTag {
    bool Found = false;
    std::uint32_t Address = 0;
    int Device = -1;  // whose list file gave it
};

// The tag in the target's list file; only when it has none, the first listed device's
// (0-256) that has one.
TTestModeTag ResolveTestModeTag(const TDeviceTable& devices, const TGlobalDeviceList& global, int target);
// "0x0200 - RLTAG_TestModeInputData" (naming another device when the tag came from one),
// or "Could not find RLTAG_TestModeInputData tag!".
QString TestModeTagText(const TTestModeTag& tag, int target, const TDeviceTable& devices);

// How the controller reaches the bus: commands and WRITE_XRAM frames to a device, queued.
// The watch on the link is optional: without it the link counts as up.
struct TTestModeLink {
    std::function<bool(int device, std::uint8_t command)> SendCommand;
    std::function<bool(int device, const QByteArray& data)> SendOutputFrame;
    std::function<bool()> Connected = {};                     // the communication runs
    std::function<TMonotonicMs(int device)> LastAnswer = {};  // last frame heard from it, 0 never
    std::function<TMonotonicMs()> Now = {};
    std::function<bool()> Drain = {};  // waits, with a time limit, until the queued frames went out
};

class TTestModeController {
public:
    explicit TTestModeController(TTestModeLink link) : link_(std::move(link)) {}

    int Device = 100;
    TTestModeOutputs Outputs;
    TTestModeTag Tag;

    // "Enable test mode" with the sequence number field; 0 is refused (it never changes).
    bool EnableTestMode(int sequenceNumber);
    // "Schedule Frame and start timer": false without a tag.
    bool StartRepeating();
    // The repeat timer: the output frame, then the enable command.
    void RepeatTimerTimer();
    void DisableTimerOnly() { repeating_ = false; }
    // "Disable test mode and timer"; also on closing, stopping and exit.
    void DisableTestMode();
    // The link was lost (the timer stops) or came back (0x41 goes out if it was enabled).
    void LinkLost();
    void LinkBack();
    // Asked every second: a stopped communication, or a device that has left a frame of the
    // window unanswered for kTestModeNoAnswerMs, is a lost link; its return reverts.
    void CheckLink();
    // The communication is about to stop (stop, restart, program exit): the timer stops and
    // 0x41 goes out whenever test mode was enabled, waited out while the link still runs.
    void CommunicationStopping();

    bool isTestModeActive() const { return repeating_; }
    bool Enabled() const { return enabled_; }
    std::uint8_t SequenceNumber() const { return sequenceNumber_; }

private:
    bool SendOutputFrame();
    bool SendCommand(std::uint8_t command);
    bool Queued(bool queued, bool revert);
    bool LinkUp();

    TTestModeLink link_;
    std::uint8_t sequenceNumber_ = kFirstSequenceNumber;
    bool enabled_ = false;
    bool repeating_ = false;
    bool revertPending_ = false;
    bool revertQueued_ = false;  // a 0x41 waits in the queue
    bool awaiting_ = false;      // a frame of the window not yet answered, queued at sentAt_
    TMonotonicMs sentAt_ = 0;
    bool lost_ = false;
    bool stopping_ = false;
};

}  // namespace orvane
