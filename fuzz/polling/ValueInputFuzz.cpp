// The value input dialog's text path: any typed text, switched through the formats and
// encoded for a watch of fuzzed length, format and limits.
#include "watches/ValueInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    if (size < 4)
        return 0;
    TWatchModel watch;
    TSetData& record = watch.DataRecord;
    record.ArrayLength = data[0] % 9;
    record.Format = data[1] % 6;
    record.InterpretArrAsNr = data[2] & 1;
    record.LimitMax = data[2] & 2 ? 100 : -32768;
    record.FormulaOutput = data[2] & 4 ? QStringLiteral("x/2") : QStringLiteral("x");
    record.GeneralValueDescriptionList->UseDescriptionAsInputList = data[2] & 8;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4),
                                           static_cast<qsizetype>(size - 4));
    record.GeneralValueDescriptionList->ValueList = text.split(QLatin1Char('\n'));
    watch.ActualValue = text;
    TValueInput input;
    input.Open(watch, {});
    input.SelectedEntry = data[3] % 4 - 1;
    for (int format : {data[3] % 6, 0, 1, 2, 5}) input.ChangeFormat(format);
    TCodecContext codec;
    input.Ok(codec);
    return 0;
}
