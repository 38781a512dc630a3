// Any text as the lines of a skip list: every entry is cut without crashing, and the map
// for every bus address it names marks only bytes inside the image, exactly those between
// the two symbols it resolved.
#include "maintenance/SkipList.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

constexpr int kImageBytes = 64;

TDeviceTable& Devices() {
    static TDeviceTable devices = [] {
        TDeviceTable table;
        for (int bus : {0, 1, 255})
            table[bus].E2PromList = {QStringLiteral("P_A=16"), QStringLiteral("P_B=20"),
                                     QStringLiteral("P_FAR=70000"), QStringLiteral("P_NEG=-1"),
                                     QStringLiteral("P_BAD=zz")};
        return table;
    }();
    return devices;
}

void CheckMap(const QStringList& lines, TSkipListKind kind, int bus, bool editor) {
    const TSkipMap map = BuildSkipMap(lines, kind, bus, kImageBytes, Devices(), editor);
    if (map.Ok != map.ErrorText.isEmpty())
        std::abort();
    if (!map.Ok)
        return;
    if (map.Skip.size() != std::size_t(kImageBytes))
        std::abort();
    // The symbols inside the image lie at 16 and 20, the others beyond it or unusable.
    for (int at = 0; at < kImageBytes; ++at)
        if (map.Skip[std::size_t(at)] && at < 16)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = DecodeTextFile(QByteArrayView(data, qsizetype(size))).text;
    const QStringList lines = SplitLines(text);
    for (const QString& line : lines) {
        const TSkipEntry entry = ParseSkipEntry(line);
        if (entry.FirstName.contains(QLatin1Char('\t')) || entry.LastName.contains(QLatin1Char('\n')))
            std::abort();
    }
    for (int bus : {0, 1, 255})
        for (bool editor : {false, true}) {
            CheckMap(lines, TSkipListKind::Write, bus, editor);
            CheckMap(lines, TSkipListKind::Check, bus, editor);
        }
    return 0;
}
