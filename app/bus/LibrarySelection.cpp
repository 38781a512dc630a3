/*
 * Decides which bus library file to load from an optional server.ini. ChooseBusLibraryIn reads
 * that file from the data folder and passes its bytes to ChooseBusLibrary, or nothing when the
 * file is absent. ChooseBusLibrary takes the ID from the first line containing "ID=" and picks the
 * library by the ID's length.
 */
#include "bus/LibrarySelection.h"

#include <QDir>
#include <QFile>

namespace orvane {

namespace {

constexpr int kIpLinkIdLength = 12;

// Blanks and control characters around a text dropped, as the profile API trims.
QString TrimControl(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ') --end;
    return text.mid(begin, end - begin);
}

std::optional<QString> FindId(const QByteArray& serverIni) {
    const QString marker = QStringLiteral("ID=");
    for (const QByteArray& raw : serverIni.split('\n')) {
        const QString line = QString::fromLatin1(raw);
        // The marker is matched case-sensitively and anywhere in the line. Only the first line
        // that holds it supplies the ID.
        const qsizetype at = line.indexOf(marker);
        if (at >= 0)
            return TrimControl(line.mid(at + marker.size())).toUpper();
    }
    return std::nullopt;
}

}  // namespace

TLibraryChoice ChooseBusLibrary(const std::optional<QByteArray>& serverIni) {
    if (!serverIni)
        return {kBusLibraryFile, {}};
    const QString id = FindId(*serverIni).value_or(QString());
    // An ID of exactly 12 characters selects the IP link, and a longer one the GPRS link. A
    // shorter or missing ID falls back to the standard library with a trace line.
    if (id.size() == kIpLinkIdLength)
        return {kRelayIpLibraryFile, {}};
    if (id.size() > kIpLinkIdLength)
        return {kRelayGprsLibraryFile, {}};
    return {kBusLibraryFile,
            QStringLiteral("server.ini exists, but has invalid ID. Will use standard buslink.dll")};
}

TLibraryChoice ChooseBusLibraryIn(const QString& dataDir) {
    QFile file(QDir(dataDir).filePath(QStringLiteral("server.ini")));
    if (!file.exists())
        return ChooseBusLibrary(std::nullopt);
    // An unreadable file counts as one without an ID.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return ChooseBusLibrary(text);
}

}  // namespace orvane
