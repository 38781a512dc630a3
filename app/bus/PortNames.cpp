/*
 * Parses port names out of the library's descriptions and port-box items. PortNameOf uses
 * ComNumberOf to decide whether the text before " [" is a COM name, and SamePort compares two
 * texts through PortNameOf.
 */
#include "bus/PortNames.h"

#include <QRegularExpression>

namespace orvane {

std::optional<int> ComNumberOf(const QString& name) {
    // The whole trimmed text must be COM plus one or two digits. "COM32" matches here but is
    // refused below, since only COM0-COM31 count.
    static const QRegularExpression com(QStringLiteral("^COM(\\d{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(name.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int number = match.captured(1).toInt();
    if (number >= kComPortCount)
        return std::nullopt;
    return number;
}

QString PortNameOf(const QString& text) {
    const QString bracketless = text.section(QStringLiteral(" ["), 0, 0).trimmed();
    if (ComNumberOf(bracketless))
        return bracketless;
    // Not a COM name: the text before the first ':' is taken, so "A1B2C3D4: RL-Bus-to-USB" gives
    // "A1B2C3D4". A text without ':' comes back whole.
    return text.section(QLatin1Char(':'), 0, 0).trimmed();
}

bool SamePort(const QString& a, const QString& b) {
    const QString nameA = PortNameOf(a);
    return !nameA.isEmpty() && nameA.compare(PortNameOf(b), Qt::CaseInsensitive) == 0;
}

}  // namespace orvane
