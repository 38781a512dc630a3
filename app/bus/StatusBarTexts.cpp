/*
 * Builds the bus session's status bar panel texts from one snapshot of the connection state, the
 * device table and a checksum lookup. StatusBarTexts calls one local helper per panel and fills a
 * fresh TStatusPanels on each call, so nothing is kept between refreshes. The lookup is called for
 * address 0 only when the bus protocol is off, and for each named device up to address 254 unless
 * the editor mode is on.
 */
#include "bus/StatusBarTexts.h"

#include "bus/RateMeter.h"
#include "lang/LanguageText.h"

namespace orvane {

namespace {

constexpr int kLastListedAddress = 254;

// Eight upper-case hexadecimal digits with leading zeros, e.g. 0x1A2B gives 00001A2B.
QString Hex8(std::uint32_t value) {
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString ComInterface(const TStatusTextInput& input) {
    if (!input.BusProtocol)
        return QStringLiteral("ECHO");
    return input.ConnectTxToRx ? QStringLiteral("RS485/RS232/RS422")
                               : QStringLiteral("RL-BUS / RL-BASIC");
}

// A closed port is checked first, then echo mode, so only a connected bus session shows the port
// name; e.g. port " COM3 " still searching with fast connect gives "Searching COM3...
// (FastConnect)".
QString PortPanelText(const TStatusTextInput& input) {
    if (!input.Connected)
        return GetLanguageText(QStringLiteral("Msg_Com_Closed"));
    if (!input.BusProtocol)
        return QStringLiteral("Echo is autosearch");
    QString text = input.KSCommPort.trimmed();
    if (!input.searchCompleted)
        text = QStringLiteral("Searching ") + text + QStringLiteral("...");
    if (input.FastConnect)
        text += QStringLiteral(" (FastConnect)");
    return text;
}

// Entries look like "5[00001A2B], "; devices without a name and checksums of 0 (unknown) are
// skipped.
QString DeviceChecksumsText(const TDeviceTable& devices, const TChecksumLookup& checksum) {
    QString text;
    for (int address = 0; address <= kLastListedAddress; ++address) {
        if (devices[address].DeviceName.isEmpty())
            continue;
        const std::uint32_t value = checksum(address);
        if (value != 0)
            text +=
                QString::number(address) + QLatin1Char('[') + Hex8(value) + QStringLiteral("], ");
    }
    // Drops the separator after the last entry; with no entries the text stays empty.
    text.chop(2);
    return text;
}

}  // namespace

QString SplitChecksumText(std::uint32_t checksum) {
    const QString digits = Hex8(checksum);
    return digits.left(4) + QLatin1Char(' ') + digits.mid(4);
}

TStatusPanels StatusBarTexts(const TStatusTextInput& input, const TDeviceTable& devices,
                             const TChecksumLookup& checksum) {
    TStatusPanels panels;
    panels.comInterface = ComInterface(input);
    panels.Panel0 = PortPanelText(input);
    if (input.Connected && input.BusProtocol && input.NoMatchingPort)
        panels.Panel0Hint = QStringLiteral("Connect: no matching port");
    // In echo mode the caption carries the checksum of address 0 in split form; on the bus the
    // caption stands alone and the per-device checksums go to Panel3.
    panels.Panel1 = input.BusProtocol ? GetLanguageText(QStringLiteral("Msg_Checksum_List"))
                                      : GetLanguageText(QStringLiteral("Msg_Checksum")) +
                                            QLatin1Char(' ') + SplitChecksumText(checksum(0));
    // Left unset in the editor mode so the form keeps the panel as it is.
    if (!input.EditorMode)
        panels.Panel3 = DeviceChecksumsText(devices, checksum);
    panels.Panel4 = RatePanelText(input.RxBytesPerSecond, input.TxBytesPerSecond);
    panels.ChartRates = ChartRateText(input.RxBytesPerSecond, input.TxBytesPerSecond);
    return panels;
}

}  // namespace orvane
