// The test-mode window's logic: the output-frame tag resolved in the target's own list
// file, enabling and disabling test mode, the repeat timer that sends the output frame and
// then re-enables test mode, and the revert: whenever test mode was enabled, closing the
// window, stopping it, or the link coming back after a loss sends 0x41.
#pragma once

#include "devices/DeviceTable.h"
#include "devices/GlobalDeviceList.h"
#include "maintenance/TestModeOutputs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace orvane {

inline constexpr char kTestModeTag[] = "RLTAG_TestModeInputData";
inline constexpr std::uint8_t kTestModeEnable = 0x40;
inline constexpr std::uint8_t kTestModeDisable = 0x41;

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

// How the controller reaches the bus: commands and WRITE_XRAM frames to a device.
struct TTestModeLink {
    std::function<bool(int device, std::uint8_t command)> SendCommand;
    std::function<bool(int device, const QByteArray& data)> SendOutputFrame;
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

    bool isTestModeActive() const { return repeating_; }
    bool Enabled() const { return enabled_; }
    std::uint8_t SequenceNumber() const { return sequenceNumber_; }

private:
    bool SendOutputFrame();

    TTestModeLink link_;
    std::uint8_t sequenceNumber_ = kFirstSequenceNumber;
    bool enabled_ = false;
    bool repeating_ = false;
    bool revertPending_ = false;
};

}  // namespace orvane
