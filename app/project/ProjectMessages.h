// The messages of the project files: error boxes and the questions asked while a project
// is read element by element.
#pragma once

#include <QString>

namespace orvane {

// The error box of a failed read or write: the text of the key, ": " and the element
// that failed (or "Unknown").
void ShowProjectError(const QString& messageKey, const QString& element);
inline const QString kUnknownElement = QStringLiteral("Unknown");

// Moves the progress bar to `done` of `total` (at most 100 %).
void ShowLoadProgress(int done, int total);

// "Go on after this element failed?" with Yes, No and Yes to all: after Yes to all the
// remaining failures are passed over without asking. No (or no answer) stops.
class TContinueQuestion {
public:
    explicit TContinueQuestion(QString messageKey) : messageKey_(std::move(messageKey)) {}
    bool ContinueAfterFailure();

private:
    QString messageKey_;
    bool yesToAll_ = false;
};

}  // namespace orvane
