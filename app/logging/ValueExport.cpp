/*
 * Builds the CSV export of device checksums and watch values as rows of two fields joined by a
 * semicolon. Each watch's value field combines its stored value text with what the screen showed.
 * Both are cleaned of control characters and given decimal commas when purely numeric.
 */
#include "logging/ValueExport.h"

#include "logging/LogCsv.h"
#include "logging/LogHeader.h"

namespace orvane {

namespace {

constexpr int kShownLimit = 255;

QString Cleaned(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 32)
            c = u' ';
    }
    return text.trimmed();
}

bool PurelyNumeric(const QString& text) {
    for (const QChar c : text) {
        if (!c.isDigit() && c != u',' && c != u'-' && c != u'.')
            return false;
    }
    return !text.isEmpty();
}

QString WithDecimalComma(QString text) {
    return PurelyNumeric(text) ? text.replace(QLatin1Char('.'), QLatin1Char(',')) : text;
}

QString Row(const QString& first, const QString& second) {
    return ExportField(first) + QLatin1Char(';') + ExportField(second);
}

}  // namespace

QString ExportValueText(const TExportWatch& watch) {
    const QString value = WithDecimalComma(Cleaned(watch.ValueText));
    QString shown = watch.ShownText;
    if (!watch.ShownCaption.isEmpty() && shown.startsWith(watch.ShownCaption))
        shown = shown.mid(watch.ShownCaption.size());
    // Example: value "21.5" and shown "Temp: 21.5 °C" with caption "Temp: " give "21,5 (21.5 °C)".
    // The shown part is not purely numeric, so its point stays.
    shown = WithDecimalComma(Cleaned(shown.left(kShownLimit)));
    if (!shown.isEmpty() && shown != value)
        return value + QStringLiteral(" (") + shown + QLatin1Char(')');
    return value;
}

QByteArray ExportFileBytes(const QList<TExportDevice>& devices, const QList<TExportWatch>& watches) {
    QStringList rows{Row(QStringLiteral("Device"), QStringLiteral("Checksum"))};
    for (const TExportDevice& device : devices)
        rows << Row(device.Name, QStringLiteral("%1").arg(device.Checksum, 8, 16, QLatin1Char('0')).toUpper());
    rows << QStringLiteral(";") << Row(QStringLiteral("Watch Name"), QStringLiteral("Value"));
    for (const TExportWatch& watch : watches)
        rows << Row(watch.Description, ExportValueText(watch));
    return LogBytes(rows);
}

}  // namespace orvane
