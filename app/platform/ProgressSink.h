// The progress window as the logic reaches it: long operations (loading a project, its
// list files, resolving addresses) report lines and a position here. The forms install
// the window; until then reports are dropped.
#pragma once

#include <QString>

namespace orvane {

class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void Open(const QString& caption) = 0;
    virtual void AddLog(const QString& line) = 0;
    virtual void SetPosition(int percent) = 0;  // 0-100
    virtual void Close() = 0;
    // True once the user asked to cancel the running operation.
    virtual bool CancelRequested() const { return false; }
};

TProgressSink& Progress();
TProgressSink* SetProgressSink(TProgressSink* sink);

}  // namespace orvane
