// Stored user text of any shape: unscrambling never fails, scrambling what it gives
// reproduces every whole hexadecimal group, and any text survives a round trip.
#include "project/Users.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const QString stored = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString plain = UnscrambleUserText(stored);
    static const QRegularExpression hexGroups(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9A-Fa-f]{4})*")));
    if (hexGroups.match(stored).hasMatch() && ScrambleUserText(plain) != stored.toUpper())
        std::abort();
    (void)UserFromIniEntry(stored, stored);

    // The same bytes as UTF-16 code units, lone surrogates included.
    QString units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    if (UnscrambleUserText(ScrambleUserText(units)) != units)
        std::abort();
    return 0;
}
