#include "platform/FileDialogs.h"

#include "platform/DebugTrace.h"

#include <utility>

namespace orvane {

namespace {

class TCancelledFileDialogs : public TFileDialogs {
public:
    std::optional<QString> OpenFile(const TFileDialogRequest& request) override {
        DebugTrace(QStringLiteral("File dialog (unanswered): ") + request.Title);
        return std::nullopt;
    }
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
        return OpenFile(request);
    }
};

TFileDialogs*& Installed() {
    static TFileDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

TFileDialogs& FileDialogs() {
    static TCancelledFileDialogs cancelled;
    return Installed() ? *Installed() : cancelled;
}

TFileDialogs* SetFileDialogs(TFileDialogs* dialogs) {
    return std::exchange(Installed(), dialogs);
}

}  // namespace orvane
