/*
 * Supplies the session's timers as QTimer wrappers through a factory, so code that takes a
 * TTimerFactory can be given other timers. Each timer starts stopped with the given interval and
 * calls its callback on every timeout.
 */
#include "bus/SessionTimer.h"

#include <QTimer>

namespace orvane {

namespace {

class TQtSessionTimer : public TSessionTimer {
public:
    TQtSessionTimer(int milliseconds, std::function<void()> onTimeout) {
        timer_.setInterval(milliseconds);
        QObject::connect(&timer_, &QTimer::timeout,
                         [onTimeout = std::move(onTimeout)] { onTimeout(); });
    }
    void SetInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
    int Interval() const override { return timer_.interval(); }
    void SetEnabled(bool enabled) override {
        // Enabling a timer that is already active does nothing, so its countdown is not restarted;
        // disabling always stops it.
        if (enabled && !timer_.isActive())
            timer_.start();
        else if (!enabled)
            timer_.stop();
    }
    bool Enabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

TTimerFactory QtTimerFactory() {
    return [](int milliseconds, std::function<void()> onTimeout) -> std::unique_ptr<TSessionTimer> {
        return std::make_unique<TQtSessionTimer>(milliseconds, std::move(onTimeout));
    };
}

}  // namespace orvane
