// Shared pieces of the settings tests: a scripted message box that fails on a question
// it was not told about, and small file helpers over a temporary folder.
#pragma once

#include "platform/MessageBoxes.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace orvane::test {

class TScriptedBoxes : public TMessageBoxes {
public:
    TScriptedBoxes() { previous_ = SetMessageBoxes(this); }
    ~TScriptedBoxes() override {
        SetMessageBoxes(previous_);
        EXPECT_TRUE(answers_.empty()) << "unused answers, first for: " << answers_.front().first.toStdString();
    }
    TScriptedBoxes(const TScriptedBoxes&) = delete;
    TScriptedBoxes& operator=(const TScriptedBoxes&) = delete;

    // The next modal box whose text contains `textPart` is answered with `result`.
    void Expect(const QString& textPart, int result) { answers_.emplace_back(textPart, result); }

    void ShowMessage(const QString& text, int, int) override { Shown.append(text); }
    int ShowMessageModal(const QString& text, int, int buttons) override {
        Shown.append(text);
        if (buttons == mbOK)
            return mrOk;  // error boxes need no script; tests check Shown
        if (answers_.empty() || !text.contains(answers_.front().first)) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return mrCancel;
        }
        const int result = answers_.front().second;
        answers_.pop_front();
        return result;
    }
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString&) override {
        return ShowMessageModal(text, dlgType, buttons);
    }

    QStringList Shown;

private:
    TMessageBoxes* previous_ = nullptr;
    std::deque<std::pair<QString, int>> answers_;
};

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace orvane::test
