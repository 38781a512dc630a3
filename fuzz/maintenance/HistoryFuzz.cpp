// Any text as a history list, as one test-mode bits field and as a boiler-matrix export:
// entries are read without crashing, a list that passes the check holds only ranges
// inside the EEPROM with byte values, and a stored line reads back as the entry it came
// from; the bits field gives exactly its byte count; an import fills only data cells.
#include "maintenance/BoilerMatrix.h"
#include "maintenance/HistoryList.h"
#include "maintenance/TestModeOutputs.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

constexpr int kDeviceBytes = 2048;

void CheckList(const QStringList& lines) {
    const THistoryCheck check = CheckHistoryList(lines, kDeviceBytes);
    if (check.Ok != (check.Entries.size() == std::size_t(lines.size())))
        std::abort();
    for (const THistoryEntry& entry : check.Entries) {
        if (entry.Count < 1 || entry.Count > kMaxHistoryCount || entry.Value < 0 || entry.Value > 0xFF ||
            entry.Address < 0 || entry.Address + entry.Count > kDeviceBytes)
            std::abort();
        if (ParseHistoryEntry(HistoryEntryLine(entry)) != entry)
            std::abort();
    }
}

void CheckBits(const QString& text, int byteCount) {
    TTestModeOutputs outputs;
    outputs.SetByteCount(byteCount);
    outputs.SetText(text);
    if (outputs.Bytes().size() != outputs.ByteCount())
        std::abort();
    TTestModeOutputs again;
    again.SetByteCount(byteCount);
    again.SetText(outputs.Text());
    if (again.Bytes() != outputs.Bytes())
        std::abort();
}

void CheckMatrixImport(const QString& text) {
    for (const auto& [cell, value] : ImportMatrixText(text))
        if (cell.first < 1 || cell.first > kMatrixRows || cell.second < 1 || cell.second > 5 || value.isEmpty())
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = DecodeTextFile(QByteArrayView(data, qsizetype(size))).text;
    CheckList(SplitLines(text));
    CheckBits(text, size > 0 ? 1 + data[0] % kMaxOutputBytes : 1);
    CheckMatrixImport(text);
    return 0;
}
