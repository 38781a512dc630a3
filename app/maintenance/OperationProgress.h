// The progress window of a long device operation as the engines reach it: a log, a bar,
// a Cancel button. The form implements it; tests record it and press Cancel on cue.
#pragma once

#include <QString>

namespace orvane {

class TOperationProgress {
public:
    virtual ~TOperationProgress() = default;
    // Empties the log and the bar and shows the window; `cancelCaption` labels its button.
    virtual void Begin(const QString& cancelCaption) = 0;
    virtual void AddLog(const QString& line) = 0;
    virtual void SetRange(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual bool CancelPressed() const = 0;
    virtual void ForgetCancel() = 0;
    virtual void Finish() = 0;  // closes the window
};

}  // namespace orvane
