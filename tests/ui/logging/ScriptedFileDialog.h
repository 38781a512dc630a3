// A file dialog that answers every request with one path and keeps the titles it was
// asked with.
#pragma once

#include "platform/FileDialogs.h"

#include <QStringList>

namespace orvane::test {

class TOneFileDialog : public TFileDialogs {
public:
    explicit TOneFileDialog(QString answer) : answer_(std::move(answer)), previous_(SetFileDialogs(this)) {}
    ~TOneFileDialog() override { SetFileDialogs(previous_); }
    TOneFileDialog(const TOneFileDialog&) = delete;
    TOneFileDialog& operator=(const TOneFileDialog&) = delete;
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return answer_; }
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
        Requests << request.Title;
        return answer_;
    }
    QStringList Requests;

private:
    QString answer_;
    TFileDialogs* previous_ = nullptr;
};

}  // namespace orvane::test
