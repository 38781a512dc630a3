/*
 * Keeps the file dialogs in use behind one global pointer and converts the program's
 * pipe-separated filters to Qt name filters. Until SetFileDialogs installs an implementation,
 * FileDialogs hands out a fallback that traces the title and answers every open or save as
 * cancelled. The installed pointer is stored, never deleted here.
 */
#include "platform/FileDialogs.h"

#include "platform/DebugTrace.h"

#include <utility>

namespace orvane {

namespace {

class TCancelledFileDialogs : public TFileDialogs {
public:
    std::optional<QString> OpenFile(const TFileDialogRequest& request) override {
        DebugTrace(QStringLiteral("File dialog (unanswered): ") + request.Title);
        return std::nullopt;
    }
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
        return OpenFile(request);
    }
};

TFileDialogs*& Installed() {
    static TFileDialogs* dialogs = nullptr;
    return dialogs;
}

// The description without a pattern list at its end: "Text (*.txt)" -> "Text".
QString DescriptionOnly(const QString& description) {
    const QString trimmed = description.trimmed();
    // The check open > 0 keeps a description that starts with "(" whole.
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open > 0 && trimmed.endsWith(QLatin1Char(')')))
        return trimmed.left(open).trimmed();
    return trimmed;
}

}  // namespace

QString QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs of description and patterns; a trailing description without patterns
    // is dropped. Example: "Text (*.txt)|*.txt; *.log" gives "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList trimmed;
        for (const QString& pattern : patterns) trimmed << pattern.trimmed();
        filters << DescriptionOnly(parts[i]) + QStringLiteral(" (") + trimmed.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

TFileDialogs& FileDialogs() {
    static TCancelledFileDialogs cancelled;
    return Installed() ? *Installed() : cancelled;
}

// Returns the previous pointer so a test can restore it; passing nullptr goes back to the
// cancelling fallback.
TFileDialogs* SetFileDialogs(TFileDialogs* dialogs) {
    return std::exchange(Installed(), dialogs);
}

}  // namespace orvane
