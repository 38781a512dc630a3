// A descriptor another thread raises to end the worker's wait in poll().
#pragma once

namespace buslink {

class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void raise();
    void clear();
    int handle() const { return fd_; }

private:
    int fd_;
};

}  // namespace buslink
