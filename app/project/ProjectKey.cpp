/*
 * Implements the hexadecimal byte cipher and the project key built on it. TSymm96State holds the
 * rolling state, and both directions advance it with the cipher byte, so enciphering and
 * deciphering must walk the bytes in the same order from a fresh state. MakeProjectEncryptKey
 * joins random end characters, level, number and base name with tabs and enciphers the result.
 * CheckProjectEncryptKey deciphers a key, splits it on tabs and compares the inner fields with the
 * values the caller expects.
 */
#include "project/ProjectKey.h"

#include "platform/DebugTrace.h"
#include "platform/TextFile.h"
#include "project/ProjectValueText.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

namespace orvane {

namespace {

class TSymm96State {
public:
    std::uint8_t KeyByte() const { return static_cast<std::uint8_t>(state_ >> 8); }
    void Advance(std::uint8_t cipherByte) {
        // The state advances with the cipher byte, not the plain byte, so the decipherer, which
        // sees only cipher bytes, can rebuild the same key stream.
        state_ = (state_ + cipherByte) * kSymm96Multiplier + kSymm96Increment;
    }

private:
    std::uint64_t state_ = kSymm96Key;
};

QByteArray LowBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    return bytes;
}

// A random character for both ends of a key: codes 1-254, never the tab.
QChar RandomKeyCharacter() {
    for (;;) {
        // The upper bound of bounded() is excluded, so codes 1-254 are drawn. A tab is redrawn
        // because it would add a field when the key is split on tabs.
        const auto code = static_cast<char16_t>(QRandomGenerator::global()->bounded(1, 255));
        if (code != u'\t')
            return QChar(code);
    }
}

QString KeyBaseName(const QString& projectFilePath) {
    const QString name = QFileInfo(projectFilePath).fileName();
    // The last four characters are dropped whatever they are, and a name of four characters or
    // fewer gives an empty base.
    return name.size() > 4 ? name.left(name.size() - 4) : QString();
}

}  // namespace

QString SymmEncrypt96(const QString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    QString cipher;
    cipher.reserve(text.size() * 2);
    TSymm96State state;
    for (const char plain : LowBytes(text)) {
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain) ^ state.KeyByte());
        cipher.append(QLatin1Char(kHex[c >> 4]));
        cipher.append(QLatin1Char(kHex[c & 0x0F]));
        state.Advance(c);
    }
    return cipher;
}

QString SymmDecrypt96(const QString& text) {
    QByteArray plain;
    plain.reserve(text.size() / 2);
    TSymm96State state;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            DebugTrace(QStringLiteral("Decryption error (96)"));
            // A bad digit pair anywhere discards everything already deciphered, so a partly valid
            // key gives no text at all.
            return {};
        }
        const auto c = static_cast<std::uint8_t>(high << 4 | low);
        plain.append(static_cast<char>(c ^ state.KeyByte()));
        state.Advance(c);
    }
    return DecodeWindows1252(plain);
}

QString Symm96Reduce(const QString& text) {
    return DecodeWindows1252(LowBytes(text));
}

bool Symm96CanCarry(const QString& text) {
    return Symm96Reduce(text) == text;
}

QString MakeProjectEncryptKey(const QString& projectFilePath, int level, int projectId) {
    const QChar tab(u'\t');
    const QString plain = QString(RandomKeyCharacter()) + tab + QString::number(level) + tab +
                          QString::number(projectId) + tab + KeyBaseName(projectFilePath) +
                          tab + RandomKeyCharacter();
    return SymmEncrypt96(plain);
}

bool CheckProjectEncryptKey(const QString& projectFilePath, const QString& key, int level,
                            int projectId) {
    if (level < 0 || level > 4)
        return false;
    const QStringList fields = SymmDecrypt96(key).split(QLatin1Char('\t'));
    if (fields.size() < 5)
        return false;
    // A base name may itself hold tabs: it is everything between the number and the last
    // random character.
    const QString baseName = fields.mid(3, fields.size() - 4).join(QLatin1Char('\t'));
    // The base name from the path goes through the same reduction the cipher applied when the key
    // was made, so a name with characters outside Latin-1 still compares equal to its deciphered
    // form.
    return fields[1] == QString::number(level) && fields[2] == QString::number(projectId) &&
           baseName.trimmed() == Symm96Reduce(KeyBaseName(projectFilePath)).trimmed();
}

}  // namespace orvane
