// File dialogs as the logic reaches them; the forms install the real ones, tests script
// the answers.
#pragma once

#include <QString>
#include <optional>

namespace orvane {

struct TFileDialogRequest {
    QString Title;
    QString Filter;  // "Text (*.txt)|*.txt|All files (*.*)|*.*" as the program writes filters
    QString DefaultExt;
    QString InitialPath;  // a file or a folder
};

class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> OpenFile(const TFileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const TFileDialogRequest& request) = 0;
};

// A filter as the program writes it ("Text (*.txt)|*.txt|All files (*.*)|*.*") in the form a
// Qt file dialog takes ("Text (*.txt);;All files (*.*)"): each description shows the
// patterns that really apply, separated by blanks.
QString QtNameFilters(const QString& filter);

// The dialogs in use; until some are installed every dialog is cancelled.
TFileDialogs& FileDialogs();
TFileDialogs* SetFileDialogs(TFileDialogs* dialogs);

}  // namespace orvane
