// Any text as a "SupportedCmdFrames" value, a pasted device-list row and a typed bus
// address: each is read without crashing, and what it gives survives writing it out and
// reading it again. Its lines as a symbol table: the index finds what the walk finds.
#include "devices/BusAddressDialog.h"
#include "devices/CommandFrames.h"
#include "devices/DeviceListEditor.h"
#include "devices/SymbolIndex.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

void CommandFramesRoundTrip(const QString& text) {
    TDeviceRecord device;
    ReadSupportedCmdFrames(text, device);
    const QString written = SupportedCmdFramesText(device);
    TDeviceRecord again;
    ReadSupportedCmdFrames(written, again);
    if (SupportedCmdFramesText(again) != written)
        std::abort();
}

void PasteRoundTrip(const QString& text, int targetRow) {
    const auto pasted = PastedRow(targetRow, text);
    if (!pasted)
        return;
    if (PastedRow(targetRow, CopiedRowText(targetRow, *pasted)) != pasted)
        std::abort();
}

void BusAddressRoundTrip(const QString& text) {
    const auto address = ParseBusAddressText(text);
    if (address && (*address < 0 || *address > 255 ||
                    ParseBusAddressText(QString::number(*address)) != address))
        std::abort();
}

// Enough entries after the text's own for the table to be indexed.
const QStringList& Padding() {
    static const QStringList padding = [] {
        QStringList entries;
        for (int pad = 0; pad < 64; ++pad) entries << QStringLiteral("PAD_%1=1").arg(pad);
        return entries;
    }();
    return padding;
}

void IndexAgreesWithWalk(const QString& text) {
    const QStringList lines = SplitLines(text);
    const QStringList table = lines + Padding();
    for (const QString& line : lines) {
        const QString name = line.section(QLatin1Char('='), 0, 0);
        for (const QString& wanted : {name, name.toUpper()})
            if (FindSymbolIndexed(table, wanted) != FindSymbolLinear(table, wanted))
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = DecodeWindows1252(QByteArrayView(data, static_cast<qsizetype>(size)));
    CommandFramesRoundTrip(text);
    PasteRoundTrip(text, static_cast<int>(size % kDeviceListEditorRows));
    BusAddressRoundTrip(text);
    IndexAgreesWithWalk(text);
    return 0;
}
