// Shared pieces of the project tests: scripted message boxes, files in a temporary folder.
#pragma once

#include "platform/MessageBoxes.h"
#include "project/WatchLine.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <deque>

#include <ostream>

// Readable QStrings and QStringLists in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace orvane::test {

// Answers modal boxes from a script; a modal box nobody expected fails the test.
class TScriptedBoxes : public TMessageBoxes {
public:
    TScriptedBoxes() : previous_(SetMessageBoxes(this)) {}
    ~TScriptedBoxes() override {
        SetMessageBoxes(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answers left";
    }
    TScriptedBoxes(const TScriptedBoxes&) = delete;
    TScriptedBoxes& operator=(const TScriptedBoxes&) = delete;

    // The next modal box must contain `text`; it is answered with `answer`.
    void Expect(const QString& text, int answer = mrOk) { answers_.push_back({text, answer}); }

    void ShowMessage(const QString& text, int, int) override { shown.append(text); }
    int ShowMessageModal(const QString& text, int, int) override {
        modal.append(text);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
            return mrNo;
        }
        const auto [expected, answer] = answers_.front();
        answers_.pop_front();
        EXPECT_TRUE(text.contains(expected))
            << "message \"" << text.toStdString() << "\", expected \"" << expected.toStdString() << '"';
        return answer;
    }
    int ShowMessageCustom(const QString& text, int type, int buttons, const QString&) override {
        return ShowMessageModal(text, type, buttons);
    }

    QStringList modal;  // every modal text, in order
    QStringList shown;  // non-modal texts

private:
    std::deque<std::pair<QString, int>> answers_;
    TMessageBoxes* previous_;
};

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The legacy line of a record: the full line without the fields legacy files lack.
inline QString LegacyLine(const TSetData& record) {
    static const QList<int> absent{4, 14, 23, 24, 26, 27, 29, 30, 33, 34,
                                   36, 37, 39, 40, 45, 46, 48, 49, 51, 52};
    QStringList fields = WatchToLine(record).split(QLatin1Char(','));
    for (qsizetype i = absent.size(); i-- > 0;)
        fields.removeAt(absent[i] - 1);
    return fields.join(QLatin1Char(','));
}

}  // namespace orvane::test
