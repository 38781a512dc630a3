/*
 * Carries out the steps that parameter-set reads and writes share. Every wait goes through
 * PollUntil, which runs its step first. It then checks whether the operation has stopped, runs the
 * cancel check and the link check, and compares against the deadline. end_ holds the outcome: once
 * it leaves Running, nothing records or shows another result, and later waits return false at
 * once. Fail records only the first failure and shows it once.
 */
#include "maintenance/EepromOperation.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

#include <algorithm>

namespace orvane {

bool TEepromOperation::CancelCheck() {
    // A confirmed cancel stays final, so later checks return true without asking again.
    if (end_ == TOperationEnd::Cancelled)
        return true;
    if (!progress_.CancelPressed())
        return false;
    // The question is asked only after Cancel was pressed. On Yes, the cache is stopped without
    // waiting and the freshness masks are left as they are.
    if (ConfirmYesNo(GetLanguageText(QStringLiteral("Msg_Ask_E2Prom_Cancel")))) {
        progress_.Finish();
        bus_.StopCache(false, false);
        end_ = TOperationEnd::Cancelled;
        return true;
    }
    progress_.AddLog(QStringLiteral("Cancel aborted, continuing..."));
    // Forgetting the press means the user is asked again only after a new press of Cancel.
    progress_.ForgetCancel();
    return false;
}

bool TEepromOperation::Fail(const QString& text) {
    // After a cancel or an earlier failure, nothing is recorded or shown, so the first reason
    // stays in failure_.
    if (Stopped())
        return false;
    end_ = TOperationEnd::Failed;
    failure_ = text;
    ShowErrorModal(text);
    return false;
}

bool TEepromOperation::LinkCheck() {
    return bus_.LinkUp() || Fail(GetLanguageText(QStringLiteral("Msg_NA_Com_Stopped")));
}

void TEepromOperation::RequestBlocks(int length, TMonotonicMs pauseMs) {
    // The last block is cut short: a length of 70 gives requests (0,32), (32,32) and (64,6).
    for (int offset = 0; offset < length; offset += kBlockBytes) {
        bus_.Request(offset, std::min(kBlockBytes, length - offset));
        pacing_.Sleep(pauseMs);
    }
}

bool TEepromOperation::Poll(const std::function<bool()>& step, TMonotonicMs sleepMs,
                            TMonotonicMs limitMs, const QString& limitText) {
    // The deadline is fixed once here. PollUntil takes it by reference so that WaitForEmptyQueue
    // can move it.
    const TMonotonicMs deadline = pacing_.Now() + limitMs;
    return PollUntil(step, sleepMs, deadline, limitText);
}

bool TEepromOperation::PollUntil(const std::function<bool()>& step, TMonotonicMs sleepMs,
                                 const TMonotonicMs& deadline, const QString& limitText) {
    while (!Stopped()) {
        if (step())
            return true;
        // Stopped is checked again because the step may itself have called Fail. A step that
        // succeeds on its last look counts even after the deadline.
        if (Stopped() || CancelCheck() || !LinkCheck())
            return false;
        if (pacing_.Now() >= deadline)
            return Fail(limitText);
        pacing_.Sleep(sleepMs);
    }
    return false;
}

bool TEepromOperation::WaitForImage(int length, std::uint8_t* buffer, TMonotonicMs sleepMs,
                                    int t0, int timeoutsAllowed, const QString& timeoutText) {
    const int queuedAtStart = bus_.ItemsInQueue();
    // Rounds up: 70 bytes are 3 blocks, which gives a limit of 30000 + 3 × 2000 = 36000 ms.
    const int blocks = (length + kBlockBytes - 1) / kBlockBytes;
    return Poll(
        [&] {
            // A time-out counts even when the bytes arrived in the end.
            const bool complete = bus_.ReadRange(0, length, buffer);
            // The position is the number of frames that have left the queue since the wait began.
            progress_.SetPosition(queuedAtStart - bus_.ItemsInQueue());
            if (bus_.FrameTimeouts() - t0 > timeoutsAllowed)
                return Fail(timeoutText);
            return complete;
        },
        sleepMs, kImageWaitBaseMs + kImageWaitPerBlockMs * blocks, timeoutText);
}

bool TEepromOperation::WaitForEmptyQueue(TMonotonicMs limitMs, const std::function<bool()>& check,
                                         const QString& limitText) {
    int queued = bus_.ItemsInQueue();
    TMonotonicMs deadline = pacing_.Now() + limitMs;
    return PollUntil(
        [&] {
            if (!check())
                return false;
            const int left = bus_.ItemsInQueue();
            // Each frame that leaves the queue restarts the limit, so only a queue that stops
            // moving runs out of time.
            if (left < queued)
                deadline = pacing_.Now() + limitMs;
            queued = left;
            return left == 0;
        },
        10, deadline, limitText);
}

}  // namespace orvane

namespace orvane {

void TEepromOperation::LogLoadTime(TMonotonicMs started) {
    progress_.AddLog(QString());
    // The time is shown with one decimal: 12345 ms becomes "12.3".
    progress_.AddLog(KeyText("Msg_Load_Time") +
                     QStringLiteral(" %1").arg(double(pacing_.Now() - started) / 1000.0, 0, 'f', 1));
}

}  // namespace orvane
