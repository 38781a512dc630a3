/*
 * Reads and writes text files in the encoding and line-end style they came with. DecodeTextFile
 * picks UTF-8 or UTF-16 by byte order mark and otherwise Windows-1252, recording the encoding, CR
 * LF use and a final line end in TTextFileContent. EncodeTextFile turns that content back into
 * bytes, and SplitLines and JoinLines move between text and lines using the recorded style.
 * Windows-1252 goes through iconv, with undefined bytes mapped to and from the C1 control of the
 * same number.
 */
#include "platform/TextFile.h"

#include <iconv.h>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <memory>

namespace orvane {

namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv_open signals failure with (iconv_t)-1, not null; that becomes an empty handle the callers
// test.
IconvHandle OpenIconv(const char* to, const char* from) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(handle);
}

// All-ASCII input reads the same in both encodings, so callers skip iconv for it.
bool IsAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Runs iconv over the whole input; `onInvalid` is asked to handle one input unit that
// the conversion refuses and returns the number of input bytes it consumed.
template <typename OnInvalid>
QByteArray Convert(IconvHandle& handle, QByteArrayView input, size_t unit, OnInvalid onInvalid) {
    QByteArray output;
    output.reserve(input.size() * 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result =
            iconv(static_cast<iconv_t>(handle.get()), &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        // E2BIG only means the 4096-byte buffer filled; its output is kept and the loop calls
        // iconv again. Any other failure stops at an input unit iconv refuses, which onInvalid
        // handles; at least `unit` bytes and at most the rest are skipped, so the loop always
        // advances.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t used = std::max(unit, onInvalid(output, QByteArrayView(in, inLeft)));
            in += std::min(used, inLeft);
            inLeft -= std::min(used, inLeft);
        }
    }
    return output;
}

}  // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    IconvHandle handle = OpenIconv("UTF-8", "WINDOWS-1252");
    if (!handle)
        return QString::fromLatin1(bytes);
    const QByteArray utf8 = Convert(handle, bytes, 1, [](QByteArray& out, QByteArrayView rest) {
        // An undefined byte: the control character of the same number.
        out.append(QString(QChar(static_cast<unsigned char>(rest[0]))).toUtf8());
        return size_t{1};
    });
    return QString::fromUtf8(utf8);
}

QByteArray EncodeWindows1252(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    if (IsAscii(utf8))
        return utf8;
    IconvHandle handle = OpenIconv("WINDOWS-1252", "UTF-8");
    if (!handle)
        return text.toLatin1();
    return Convert(handle, utf8, 1, [](QByteArray& out, QByteArrayView rest) {
        // One UTF-8 sequence the code page cannot hold; the C1 controls that stand for
        // undefined bytes go back to those bytes.
        const auto lead = static_cast<unsigned char>(rest[0]);
        // The UTF-8 lead byte gives the sequence length, e.g. a lead from 0xE0 up means three
        // bytes, capped at what is left; the whole sequence becomes one '?' unless it is a C1
        // control, which goes back to its own byte.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min<size_t>(length, rest.size());
        const QString character = QString::fromUtf8(rest.first(length));
        const char16_t code = character.isEmpty() ? 0 : character.at(0).unicode();
        out.append(code >= 0x80 && code < 0xA0 ? static_cast<char>(code) : '?');
        return length;
    });
}

namespace {

constexpr char kUtf16LeByteOrderMark[] = "\xFF\xFE";
constexpr char kUtf16BeByteOrderMark[] = "\xFE\xFF";

QString DecodeUtf16(QByteArrayView bytes, bool littleEndian) {
    // Two bytes per character, so an odd trailing byte is left out; surrogate pairs are copied as
    // two units, as QString stores them.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second));
    }
    return text;
}

QByteArray EncodeUtf16(QStringView text, bool littleEndian) {
    // The output always starts with the byte order mark of the chosen order, so DecodeTextFile
    // recognises it again.
    QByteArray bytes(littleEndian ? kUtf16LeByteOrderMark : kUtf16BeByteOrderMark);
    for (QChar c : text) {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

}  // namespace

TTextFileContent DecodeTextFile(QByteArrayView bytes) {
    TTextFileContent content;
    if (bytes.startsWith(QByteArrayView(kUtf8ByteOrderMark))) {
        content.encoding = TTextEncoding::Utf8WithBom;
        content.text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith(QByteArrayView(kUtf16LeByteOrderMark)) ||
               bytes.startsWith(QByteArrayView(kUtf16BeByteOrderMark))) {
        const bool littleEndian = bytes.startsWith(QByteArrayView(kUtf16LeByteOrderMark));
        content.encoding = littleEndian ? TTextEncoding::Utf16LeWithBom : TTextEncoding::Utf16BeWithBom;
        content.text = DecodeUtf16(bytes.sliced(2), littleEndian);
    } else {
        // Without a known mark the bytes are read as Windows-1252, and encoding keeps the value
        // TTextFileContent starts with.
        content.text = DecodeWindows1252(bytes);
    }
    const qsizetype firstLineFeed = content.text.indexOf(QLatin1Char('\n'));
    // The first line feed decides the style: "a\r\nb" sets crlf, "a\nb" clears it, and text with
    // no line feed counts as CR LF; the index check keeps a leading line feed from reading before
    // the start.
    content.crlf = firstLineFeed < 0 || (firstLineFeed > 0 && content.text[firstLineFeed - 1] == u'\r');
    content.finalLineEnd = content.text.isEmpty() || content.text.endsWith(QLatin1Char('\n')) ||
                           content.text.endsWith(QLatin1Char('\r'));
    return content;
}

QByteArray EncodeTextFile(const TTextFileContent& content) {
    switch (content.encoding) {
    case TTextEncoding::Utf8WithBom:
        return QByteArray(kUtf8ByteOrderMark) + content.text.toUtf8();
    case TTextEncoding::Utf16LeWithBom:
        return EncodeUtf16(content.text, true);
    case TTextEncoding::Utf16BeWithBom:
        return EncodeUtf16(content.text, false);
    case TTextEncoding::Windows1252:
        break;
    }
    return EncodeWindows1252(content.text);
}

std::optional<TTextFileContent> ReadTextFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return DecodeTextFile(file.readAll());
}

bool WriteTextFile(const QString& path, const TTextFileContent& content, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = EncodeTextFile(content);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        // CR, LF and CR LF each end a line: "a\r\nb\n" gives "a" and "b" with no empty entry for
        // the final line end, while "a\n\nb" keeps the empty middle line.
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end becomes a last line; empty text gives an empty list.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString JoinLines(const QStringList& lines, const TTextFileContent& format) {
    const QString lineEnd = format.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = lines.join(lineEnd);
    // An empty list gives empty text even when finalLineEnd is set.
    if (format.finalLineEnd && !lines.isEmpty())
        text += lineEnd;
    return text;
}

}  // namespace orvane
