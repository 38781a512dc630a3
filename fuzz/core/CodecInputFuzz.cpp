// Any entered text for a watch of any shape: the codec refuses it with a message key or
// gives the raw value text and bytes that fit the watch. Without an input formula, a
// binary text sets no more bits than it has "1" digits and a hexadecimal text without
// an "F" never writes all bits set: a failed reading must not become -1.
#include "watches/ValueEncoder.h"
#include "watches/WatchModel.h"
#include "watches/WatchTypes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int SetBits(const QByteArray& bytes) {
    int count = 0;
    for (char b : bytes) count += std::popcount(static_cast<unsigned char>(b));
    return count;
}

// The bytes can only come from a reading that failed: a binary text sets no more bits
// than it has "1" digits, and all bits set from hexadecimal text take an "F".
bool FromFailedReading(const QString& text, int format, const QByteArray& bytes) {
    if (format == 1)
        return SetBits(bytes) > text.count(QLatin1Char('1'));
    if (format == 0)
        return !text.contains(QLatin1Char('F'), Qt::CaseInsensitive) &&
               SetBits(bytes) == 8 * bytes.size();
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    // Four control bytes shape the watch; the rest is the entered text.
    orvane::TWatchModel watch;
    orvane::TSetData& record = watch.DataRecord;
    record.WatchType = data[0] & 1 ? orvane::WatchType::RamValue : orvane::WatchType::E2promValue;
    record.ArrayLength = static_cast<int>(data[1]) - 8;  // includes 0 and negative lengths
    record.DisplayLBF = data[0] & 2;
    record.InterpretArrAsNr = data[0] & 4;
    record.FormulaOutput = data[0] & 8 ? QStringLiteral("x/10") : QStringLiteral("x");
    record.FormulaInput = data[0] & 16 ? QStringLiteral("x*10 temperature") : QStringLiteral("x");
    const int format = data[2] % 7;
    const double limits[] = {orvane::kNoLimit, 0, 255, -1e300, 1e300};
    orvane::TCodecContext context;
    context.Units = {data[3] & 1, (data[3] >> 1) & 1, (data[3] >> 2) & 1};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4),
                                           static_cast<qsizetype>(size - 4));
    const orvane::TEncodeResult result = orvane::EncodeEnteredValue(
        watch, text, format, limits[(data[3] >> 3) % 5], limits[(data[3] >> 5) % 5], context);
    if (result.Accepted) {
        const orvane::TByteResult bytes = orvane::IntToByteArray(watch, result.RawValueText);
        if (!bytes.Accepted || bytes.Bytes.size() != record.ArrayLength)
            std::abort();
        if (!(data[0] & 16) && FromFailedReading(text, format, bytes.Bytes))
            std::abort();
    }
    orvane::IntToByteArray(watch, text);
    return 0;
}
