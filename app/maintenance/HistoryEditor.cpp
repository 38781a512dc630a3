/*
 * Edits a history list held as memo lines, with one selected line number (-1 for none). Select,
 * Add, Replace and Delete change the lines and the selection. Save checks every line together and
 * writes the settings only when all of them pass.
 */
#include "maintenance/HistoryEditor.h"

#include "lang/LanguageText.h"

namespace orvane {

namespace {

QString ValueError(const QString& detail) {
    return GetLanguageText(QStringLiteral("Msg_Error_Value")) + QStringLiteral("\r\n") + detail;
}

}  // namespace

QString HistoryMemoLine(const THistoryEntry& entry) {
    // The address is four upper-case hex digits, the count is padded with blanks to two places,
    // and the value is two hex digits. Address 0x1A, count 5 and value 0xF give "001A,  5, 0F".
    return QStringLiteral("%1, %2, %3")
        .arg(QString::number(entry.Address, 16).toUpper().rightJustified(4, QLatin1Char('0')))
        .arg(entry.Count, 2)
        .arg(QString::number(entry.Value, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

THistoryEditor::THistoryEditor(const THistorySettings& settings)
    : Level(settings.HistoryLevel >= 0 && settings.HistoryLevel <= 3 ? settings.HistoryLevel : 3) {
    for (const QString& text : settings.HistoryList) {
        const std::optional<THistoryEntry> entry = ParseHistoryEntry(text);
        // A stored line that does not parse is kept as it is, so the check in Save reports it.
        lines_ << (entry ? HistoryMemoLine(*entry) : text);
    }
}

THistoryFields THistoryEditor::Select(int line) {
    lineNumber_ = line >= 0 && line < lines_.size() ? line : -1;
    if (lineNumber_ < 0)
        return {};
    const std::optional<THistoryEntry> entry = ParseHistoryEntry(lines_[lineNumber_]);
    // An unparsable line stays selected, so Replace and Delete still act on it, but its fields
    // come back empty.
    if (!entry)
        return {};
    return {QString::number(entry->Address, 16).toUpper(), QString::number(entry->Count),
            QString::number(entry->Value, 16).toUpper()};
}

std::optional<QString> THistoryEditor::NewLine(const THistoryFields& fields, QString& error) const {
    // The trimmed fields are joined in the memo form, so the same parser reads both typed fields
    // and stored lines.
    const QString text = fields.Address.trimmed() + QStringLiteral(", ") + fields.Count.trimmed() +
                         QStringLiteral(", ") + fields.Value.trimmed();
    const std::optional<THistoryEntry> entry = ParseHistoryEntry(text);
    error = HistoryEntryError(entry, text, kDeviceBytes);
    if (!error.isEmpty()) {
        error = ValueError(error);
        return std::nullopt;
    }
    return HistoryMemoLine(*entry);
}

QString THistoryEditor::Add(const THistoryFields& fields) {
    QString error;
    if (const std::optional<QString> line = NewLine(fields, error)) {
        lines_ << *line;
        // Adding clears the selection, so a following Replace does nothing until a line is
        // selected again.
        lineNumber_ = -1;
    }
    return error;
}

QString THistoryEditor::Replace(const THistoryFields& fields) {
    // With no selection, nothing changes and no error is given.
    if (lineNumber_ < 0)
        return {};
    QString error;
    if (const std::optional<QString> line = NewLine(fields, error))
        lines_[lineNumber_] = *line;
    return error;
}

void THistoryEditor::Delete() {
    if (lineNumber_ >= 0)
        lines_.removeAt(lineNumber_);
    lineNumber_ = -1;
}

QString THistoryEditor::Save(THistorySettings& settings) const {
    const THistoryCheck check = CheckHistoryList(lines_, kDeviceBytes);
    // On any error, the settings are left untouched.
    if (!check.Ok)
        return ValueError(check.ErrorText);
    QStringList list;
    // The stored form comes from HistoryEntryLine, not from the memo text.
    for (const THistoryEntry& entry : check.Entries) list << HistoryEntryLine(entry);
    settings.HistoryList = list;
    settings.HistoryLevel = Level;
    return {};
}

}  // namespace orvane
