// Text files as the program keeps them on disk: "ANSI" files are Windows-1252, read and
// written through iconv; a byte-order mark marks a UTF-8 or UTF-16 file. Files are written
// atomically (temporary file, then rename), so a failure never leaves half a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

enum class TTextEncoding { Windows1252, Utf8WithBom, Utf16LeWithBom, Utf16BeWithBom };

struct TTextFileContent {
    QString text;
    TTextEncoding encoding = TTextEncoding::Windows1252;
    bool crlf = true;          // line ends are CR LF (else LF)
    bool finalLineEnd = true;  // the last line ends with a line end
};

// Windows-1252 bytes to text. The five bytes the code page leaves undefined become the
// control characters of the same number, as Windows reads them, so nothing is lost.
QString DecodeWindows1252(QByteArrayView bytes);

// Text to Windows-1252 bytes; characters the code page cannot hold become "?".
QByteArray EncodeWindows1252(QStringView text);

// Bytes of a text file to text: UTF-8 or UTF-16 (either byte order) after its byte-order
// mark, else Windows-1252. A UTF-16 text with an odd byte at its end drops that byte.
TTextFileContent DecodeTextFile(QByteArrayView bytes);

// Text to the bytes of its file, byte-order mark included.
QByteArray EncodeTextFile(const TTextFileContent& content);

std::optional<TTextFileContent> ReadTextFile(const QString& path, QString* error = nullptr);
bool WriteTextFile(const QString& path, const TTextFileContent& content, QString* error = nullptr);

// Splits at CR LF, LF or CR, as the program's line lists do; a final line end gives no
// empty last line.
QStringList SplitLines(const QString& text);
QString JoinLines(const QStringList& lines, const TTextFileContent& format);

}  // namespace orvane
