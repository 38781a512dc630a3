// The English file shipped with the program against the program's sources: every message
// key the code looks up has a text, none twice.
#include "lang/LanguageFile.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace orvane {
namespace {

QByteArray EnglishFileBytes() {
    // The source folder macro and the literal join into one path at compile time.
    QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/resources/Language/English.plf"));
    // EXPECT rather than ASSERT, so a failed open still returns its empty bytes, and the test then
    // fails at the byte order mark check.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QSet<QString> MessageKeysInCode() {
    QSet<QString> keys;
    // Only keys written whole as string literals are found; a key put together at run time is not.
    const QRegularExpression literal(QStringLiteral("\"(Msg_[A-Za-z0-9_]+)\""));
    QDirIterator files(QStringLiteral(ORVANE_SOURCE_DIR "/app"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch& match : literal.globalMatch(QString::fromUtf8(file.readAll())))
            keys << match.captured(1);
    }
    return keys;
}

TEST(EnglishFile, EveryMessageKeyOfTheCodeHasOneTextInMisc) {
    const QByteArray bytes = EnglishFileBytes();
    // The file must begin with the UTF-8 byte order mark.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const TLanguageFile file = TLanguageFile::FromBytes(bytes);
    const QStringList misc = file.Keys(QStringLiteral("Misc"));
    QSet<QString> distinct;
    for (const QString& key : misc)
        distinct << key.toLower();
    EXPECT_EQ(distinct.size(), misc.size()) << "a key written twice";
    const QSet<QString> used = MessageKeysInCode();
    // Guards against the scan finding no sources at all, which would otherwise pass the check
    // below with nothing to compare.
    EXPECT_GT(used.size(), 40);
    for (const QString& key : used) {
        const std::optional<QString> text = file.Value(QStringLiteral("Misc"), key);
        EXPECT_TRUE(text && !text->isEmpty()) << key.toStdString();
    }
    // The formula message keeps the word the caller replaces.
    EXPECT_TRUE(file.Value(QStringLiteral("Misc"), QStringLiteral("Msg_Error_Formula_Stop"))->contains("WATCHNAME"));
}

}  // namespace
}  // namespace orvane
