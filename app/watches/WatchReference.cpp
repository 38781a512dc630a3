/*
 * Builds, tests and splits the "Reference   id = WatchID" text that a field naming another watch
 * holds.
 */
#include "watches/WatchReference.h"

namespace orvane {

QString MakeWatchReference(const QString& reference, int watchId) {
    return reference + kReferenceIdSeparator + QString::number(watchId);
}

bool IsReferenceSet(const QString& text) {
    return !text.isEmpty() && text != QLatin1String(" ") && text != QLatin1String("-") &&
           text != QLatin1String("-=-");
}

// "Pump   id = 7" gives {"Pump", 7}. "Pump   id = x" gives {"Pump", none}. The text after the
// separator is trimmed before it is parsed.
TWatchReference SplitWatchReference(const QString& text) {
    const qsizetype at = text.indexOf(kReferenceIdSeparator);
    if (at < 0)
        return {text, std::nullopt};
    bool ok = false;
    const int id = text.mid(at + kReferenceIdSeparator.size()).trimmed().toInt(&ok);
    return {text.left(at), ok ? std::optional<int>(id) : std::nullopt};
}

}  // namespace orvane
