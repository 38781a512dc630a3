/*
 * Shows the project files' messages: error boxes built from language text, the progress bar's
 * percentage, and a Yes, No, Yes to all question whose Yes to all answer is remembered by each
 * question object.
 */
#include "project/ProjectMessages.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressSink.h"

#include <algorithm>
#include <cmath>

namespace orvane {

void ShowProjectError(const QString& messageKey, const QString& element) {
    ShowErrorModal(GetLanguageText(messageKey) + QStringLiteral(": ") + element);
}

void ShowLoadProgress(int done, int total) {
    // max(total, 1) avoids dividing by zero. For 3 of 8 the bar moves to 38 (37.5 rounded);
    // anything above 100 % stops at 100.
    const double percent = 100.0 * done / std::max(total, 1);
    Progress().SetPosition(static_cast<int>(std::lround(std::min(percent, 100.0))));
}

bool TContinueQuestion::ContinueAfterFailure() {
    if (yesToAll_)
        return true;
    const int answer = MessageBoxes().ShowMessageModal(GetLanguageText(messageKey_), mtError,
                                                       mbYes | mbNo | mbYesToAll);
    // Stored so later failures return true without a box; No or any other answer returns false.
    yesToAll_ = answer == mrYesToAll;
    return answer == mrYes || answer == mrYesToAll;
}

}  // namespace orvane
