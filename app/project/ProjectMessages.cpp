#include "project/ProjectMessages.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"

namespace orvane {

void ShowProjectError(const QString& messageKey, const QString& element) {
    ShowErrorModal(GetLanguageText(messageKey) + QStringLiteral(": ") + element);
}

bool TContinueQuestion::ContinueAfterFailure() {
    if (yesToAll_)
        return true;
    const int answer = MessageBoxes().ShowMessageModal(GetLanguageText(messageKey_), mtError,
                                                       mbYes | mbNo | mbYesToAll);
    yesToAll_ = answer == mrYesToAll;
    return answer == mrYes || answer == mrYesToAll;
}

}  // namespace orvane
