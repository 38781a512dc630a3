/*
 * Keeps a process-wide pointer to the installed TMessageBoxes and falls back to a built-in box
 * that only writes to the debug trace. MessageBoxes reads the pointer on every call, so a newly
 * installed box takes effect from the next message. The helpers at the end wrap the common modal
 * forms.
 */
#include "platform/MessageBoxes.h"

#include "platform/DebugTrace.h"

namespace orvane {

namespace {

class TTraceMessageBoxes : public TMessageBoxes {
public:
    void ShowMessage(const QString& text, int, int) override {
        DebugTrace(QStringLiteral("Message: ") + text);
    }
    int ShowMessageModal(const QString& text, int, int) override {
        DebugTrace(QStringLiteral("Message (modal, unanswered): ") + text);
        return mrBoxBusy;
    }
    // The captions are ignored; the trace box answers as for an ordinary modal message, that is,
    // with mrBoxBusy.
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString&) override {
        return ShowMessageModal(text, dlgType, buttons);
    }
};

TTraceMessageBoxes& TraceBoxes() {
    static TTraceMessageBoxes boxes;
    return boxes;
}

TMessageBoxes*& Installed() {
    static TMessageBoxes* boxes = nullptr;
    return boxes;
}

}  // namespace

TMessageBoxes& MessageBoxes() {
    return Installed() ? *Installed() : TraceBoxes();
}

TMessageBoxes* SetMessageBoxes(TMessageBoxes* boxes) {
    return std::exchange(Installed(), boxes);
}

void ShowErrorModal(const QString& text) {
    MessageBoxes().ShowMessageModal(text, mtError, mbOK);
}

bool ConfirmYesNo(const QString& text, int dlgType) {
    // Any answer other than Yes, including mrBoxBusy from the trace box, gives false.
    return MessageBoxes().ShowMessageModal(text, dlgType, mbYes | mbNo) == mrYes;
}

}  // namespace orvane
