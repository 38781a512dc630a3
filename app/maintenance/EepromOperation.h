// The steps a parameter-set read and write share: the cancel check, block requests, the
// wait for a fresh image with its frame time-out rule, and the wait for an empty queue.
// Every wait has a time limit, watches the link and runs the cancel check; a confirmed
// cancel is final.
#pragma once

#include "maintenance/EepromBus.h"
#include "maintenance/OperationPacing.h"
#include "maintenance/OperationProgress.h"

#include "lang/LanguageText.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace orvane {

// The language text of a message key.
inline QString KeyText(const char* key) { return GetLanguageText(QString::fromLatin1(key)); }

enum class TOperationEnd { Running, Success, Cancelled, Failed };

class TEepromOperation {
public:
    static constexpr int kBlockBytes = 32;
    static constexpr TMonotonicMs kImageWaitBaseMs = 30'000;
    static constexpr TMonotonicMs kImageWaitPerBlockMs = 2'000;
    static constexpr TMonotonicMs kDrainBaseMs = 30'000;

    TEepromOperation(TEepromBus& bus, TOperationPacing& pacing, TOperationProgress& progress)
        : bus_(bus), pacing_(pacing), progress_(progress) {}

    TOperationEnd End() const { return end_; }
    // The message shown for a failure (empty otherwise).
    const QString& FailureText() const { return failure_; }

protected:
    // True once the user has confirmed a cancel (asked when Cancel was pressed).
    bool CancelCheck();
    // Records the failure and shows it in the one error box; false for chaining.
    bool Fail(const QString& text);
    bool Stopped() const { return end_ != TOperationEnd::Running; }
    // The link is still up; else the failure "Msg_NA_Com_Stopped".
    bool LinkCheck();

    // Requests bytes 0..length-1 in blocks of 32, pausing `pauseMs` after each.
    void RequestBlocks(int length, TMonotonicMs pauseMs);
    // Reads until bytes 0..length-1 are fresh, `sleepMs` between tries. More than
    // `timeoutsAllowed` frame time-outs since `t0` fail with `timeoutText`.
    bool WaitForImage(int length, std::uint8_t* buffer, TMonotonicMs sleepMs, int t0,
                      int timeoutsAllowed, const QString& timeoutText);
    // Waits until the transmit queue is empty, `check` asked at every look (false: stop).
    // `limitMs` counts from the last frame that left the queue: a long queue on a slow
    // line drains, a queue that stops moving fails.
    bool WaitForEmptyQueue(TMonotonicMs limitMs, const std::function<bool()>& check,
                           const QString& limitText);
    // The closing lines of the progress log: a blank line and the seconds since `started`.
    void LogLoadTime(TMonotonicMs started);
    // Repeats `step` every `sleepMs` until it returns true, within `limitMs`; false when
    // it stopped the operation or the limit passed (`limitText` then).
    bool Poll(const std::function<bool()>& step, TMonotonicMs sleepMs, TMonotonicMs limitMs,
              const QString& limitText);
    // As Poll, until `deadline`, which `step` may move.
    bool PollUntil(const std::function<bool()>& step, TMonotonicMs sleepMs, const TMonotonicMs& deadline,
                   const QString& limitText);

    TEepromBus& bus_;
    TOperationPacing& pacing_;
    TOperationProgress& progress_;
    TOperationEnd end_ = TOperationEnd::Running;
    QString failure_;
};

}  // namespace orvane
