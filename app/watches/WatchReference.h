// A field that names another watch holds its Reference, "   id = " and its WatchID.
#pragma once

#include <QString>
#include <optional>

namespace orvane {

inline const QString kReferenceIdSeparator = QStringLiteral("   id = ");

QString MakeWatchReference(const QString& reference, int watchId);

// Set unless empty, " ", "-" or "-=-".
bool IsReferenceSet(const QString& text);

struct TWatchReference {
    QString Reference;
    std::optional<int> WatchID;  // empty when the text after the separator is no number
};

// Splits at the first "   id = "; without the separator the whole text is the name and
// the ID is missing.
TWatchReference SplitWatchReference(const QString& text);

}  // namespace orvane
