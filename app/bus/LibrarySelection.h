// Which bus library file to load. Normally the program's own bus library; a file
// "server.ini" in the data folder may name an identifier that selects one of two remote
// link libraries with the same interface (a 12-character ID: the IP link, a longer one:
// the GPRS link). Those are not shipped on Linux: selecting one makes the load fail and the
// program runs without communication, as a remote link was asked for.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

inline const QString kBusLibraryFile = QStringLiteral("libbuslink.so");
inline const QString kRelayIpLibraryFile = QStringLiteral("librelayon2ip.so");
inline const QString kRelayGprsLibraryFile = QStringLiteral("librelayon2gprs.so");

struct TLibraryChoice {
    QString FileName;
    QString Trace;  // a line for the debug trace, empty when there is nothing to say
};

// The library for the contents of "server.ini" (nothing: the file does not exist). The ID
// is the rest of the first line holding "ID=", without blanks and control characters
// around it, in upper case.
TLibraryChoice ChooseBusLibrary(const std::optional<QByteArray>& serverIni);

// The same for the "server.ini" in `dataDir`.
TLibraryChoice ChooseBusLibraryIn(const QString& dataDir);

}  // namespace orvane
