// Entered text to raw value text to bytes: the write direction of the value codec.
#pragma once

#include "watches/CodecContext.h"

#include <QByteArray>
#include <QString>

namespace orvane {

struct TWatchModel;

// A refusal carries the message key to show; a refusal with an empty key is only a beep
// (the "State" format cannot be entered).
struct TEncodeResult {
    bool Accepted = false;
    QString RawValueText;
    QString MessageKey;
};

struct TByteResult {
    bool Accepted = false;
    QByteArray Bytes;
    QString MessageKey;
};

// The raw value text of an entered text in the chosen format (0 Hex, 1 Bin, 2 Dec,
// 3 Char, 4 State, 5 Flag); limits in display units, -32768 for none. A value that
// does not fit the watch's bytes is refused with "Msg_Error_Range".
TEncodeResult EncodeEnteredValue(const TWatchModel& element, const QString& text, int format,
                                 double minLimit, double maxLimit, const TCodecContext& context);

// The bytes to write for a raw value text. Values that do not fit the watch's length,
// and array parts outside -128..255, are refused with "Msg_Error_Range"; negative values
// are written as their two's-complement low bytes.
TByteResult IntToByteArray(const TWatchModel& element, const QString& rawValueText);

}  // namespace orvane
