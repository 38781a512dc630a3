// The one message box of the program as the logic reaches it. The window itself belongs
// to the forms; the logic asks through this interface so a test can script the answers
// (and fail on a question it did not expect). Texts are already looked up.
#pragma once

#include <QString>

namespace orvane {

// Dialog types.
enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Buttons, a bit set.
enum TMsgDlgButton : int {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};

// Results of a modal showing; mrBoxBusy (-1) means no answer: no box could be shown, or
// it was closed or escaped without a Cancel button. Callers take it as their safe branch.
enum TModalResult : int {
    mrBoxBusy = -1,
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    // Non-modal: the program goes on.
    virtual void ShowMessage(const QString& text, int dlgType, int buttons) = 0;
    // Modal: the result of the button pressed, mrBoxBusy when there is no answer.
    virtual int ShowMessageModal(const QString& text, int dlgType, int buttons) = 0;
    // Modal with button captions: up to three, the first two ended by ",", the third by
    // "#"; each a language key or a plain text.
    virtual int ShowMessageCustom(const QString& text, int dlgType, int buttons,
                                  const QString& captions) = 0;
    // Non-modal, closed after `milliseconds` unless the user closed it first (the
    // confirmation of a value sent). A box that cannot time out shows it as any other.
    virtual void ShowMessageClosingAfter(const QString& text, int dlgType, int buttons, int milliseconds) {
        (void)milliseconds;
        ShowMessage(text, dlgType, buttons);
    }
};

// The box in use. Until one is installed every message goes to the debug trace and
// modal showings return mrBoxBusy (nothing confirmed).
TMessageBoxes& MessageBoxes();
// Installs a box (nullptr: back to the trace) and returns the previous one.
TMessageBoxes* SetMessageBoxes(TMessageBoxes* boxes);

// The common forms: an error box with OK, and a Yes/No question that is true on Yes only.
void ShowErrorModal(const QString& text);
bool ConfirmYesNo(const QString& text, int dlgType = mtConfirmation);

}  // namespace orvane
