/*
 * Loads and saves XML documents with pugixml and Qt files. ParseXml picks the decoding: with a
 * UTF-8 byte order mark, or without a single-byte declaration, pugixml detects the encoding
 * itself; a declared Windows-1252 or Latin-1 file is first converted to UTF-8. LoadXmlFile feeds a
 * file's bytes to ParseXml. SerializeXml and CommitFileAtomically turn a document into bytes and
 * replace a file with them, and BackupFileByCopy sends a file's bytes to a backup through any
 * committer.
 */
#include "project/XmlFile.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace orvane {

namespace {

// Element text is kept exactly (no line-end folding); a text of blanks alone survives
// when it is an element's only content.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes |
                                   pugi::parse_wconv_attribute | pugi::parse_ws_pcdata_single;

// Only the first 200 bytes are searched, read as Latin-1 so that each byte maps to one character.
// The name is compared in lower case against four spellings: encoding="Windows-1252" matches,
// "utf-8" does not.
bool DeclaresSingleByteCodePage(QByteArrayView bytes) {
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QString head = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 200)));
    const QRegularExpressionMatch match = declaration.match(head);
    if (!match.hasMatch())
        return false;
    const QString name = match.captured(1).toLower();
    return name == QLatin1String("windows-1252") || name == QLatin1String("cp1252") ||
           name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1");
}

}  // namespace

bool ParseXml(QByteArrayView bytes, pugi::xml_document& document, QString* error) {
    pugi::xml_parse_result result;
    // Latin-1 names also go through the Windows-1252 decoder. The result is parsed with UTF-8
    // given explicitly, so pugixml does not follow the declaration.
    if (!bytes.startsWith(QByteArrayView(kUtf8ByteOrderMark)) && DeclaresSingleByteCodePage(bytes)) {
        const QByteArray utf8 = DecodeWindows1252(bytes).toUtf8();
        result = document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                      kParseOptions, pugi::encoding_utf8);
    } else {
        result = document.load_buffer(bytes.data(), static_cast<size_t>(bytes.size()),
                                      kParseOptions, pugi::encoding_auto);
    }
    // The offset is the one pugixml reports, counted in the bytes actually parsed; for a converted
    // file those are the UTF-8 bytes.
    if (!result && error)
        *error = QString::fromUtf8(result.description()) + QStringLiteral(" at offset ") +
                 QString::number(result.offset);
    return static_cast<bool>(result);
}

bool LoadXmlFile(const QString& path, pugi::xml_document& document, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        // A file that cannot be opened leaves an empty document.
        document.reset();
        return false;
    }
    return ParseXml(file.readAll(), document, error);
}

QByteArray SerializeXml(const pugi::xml_document& document) {
    struct TByteWriter : pugi::xml_writer {
        // The declaration is written here and suppressed in save, so it names UTF-8 whatever
        // encoding the file was read in.
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        void write(const void* data, size_t size) override {
            bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        }
    } writer;
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
    return writer.bytes;
}

bool CommitFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // A short write also fails. Without commit, QSaveFile discards its temporary file and the
    // target stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool BackupFileByCopy(const QString& path, const QString& backupPath,
                      const TFileCommitter& commit, QString* error) {
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    // The copy goes through the given committer, so the backup is replaced atomically too, and a
    // test committer applies to it.
    return commit(backupPath, source.readAll(), error);
}

}  // namespace orvane
