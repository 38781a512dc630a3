/*
 * Builds the test-mode output frame. Typed or pasted text is reduced to its 0/1 digits, and
 * TTestModeOutputs keeps one digit per bit for a byte count of 1 to 32. It packs those digits into
 * bytes, most significant bit first, and OutputFrameData puts the tag address and the sequence
 * number in front of them.
 */
#include "maintenance/TestModeOutputs.h"

#include <algorithm>

namespace orvane {

// The low bit is shifted out, and when it was 1 the shifted value is XORed with 0xB4: 0x55 shifts
// to 0x2A, and 0x2A ^ 0xB4 gives 0x9E.
std::uint8_t NextSequenceNumber(std::uint8_t number) {
    const bool out = (number & 1) != 0;
    number = static_cast<std::uint8_t>(number >> 1);
    return out ? static_cast<std::uint8_t>(number ^ 0xB4) : number;
}

QString OutputDigits(const QString& text, int byteCount) {
    QString digits;
    for (const QChar c : text)
        if (c == u'0' || c == u'1')
            digits += c;
    return digits.left(byteCount * 8);
}

QString GroupedDigits(const QString& digits) {
    QString grouped;
    for (qsizetype at = 0; at < digits.size(); at += 4) {
        if (at > 0)
            grouped += QLatin1Char(' ');
        grouped += digits.mid(at, 4);
    }
    return grouped;
}

void TTestModeOutputs::SetByteCount(int count) {
    byteCount_ = std::clamp(count, 1, kMaxOutputBytes);
    // The digits are cut first, then padded: going from 2 bytes to 1 drops the last 8 digits, and
    // going from 1 byte to 3 appends sixteen "0".
    digits_ = digits_.left(byteCount_ * 8).leftJustified(byteCount_ * 8, QLatin1Char('0'));
}

void TTestModeOutputs::SetText(const QString& text) {
    digits_ = OutputDigits(text, byteCount_).leftJustified(byteCount_ * 8, QLatin1Char('0'));
}

bool TTestModeOutputs::ToggleBit(int p, bool state) {
    if (p < 1 || p > kMaxOutputBytes * 8)
        return false;
    if (p > byteCount_ * 8)
        SetByteCount((p + 7) / 8);
    digits_[p - 1] = state ? QLatin1Char('1') : QLatin1Char('0');
    return true;
}

QByteArray TTestModeOutputs::Bytes() const {
    QByteArray bytes(byteCount_, '\0');
    for (int at = 0; at < byteCount_ * 8; ++at)
        if (at < digits_.size() && digits_[at] == u'1')
            bytes[at / 8] = char(bytes[at / 8] | (0x80 >> (at % 8)));
    return bytes;
}

QByteArray OutputFrameData(std::uint32_t tagAddress, std::uint8_t sequenceNumber,
                           const QByteArray& outputs) {
    QByteArray data;
    // Only the low 16 bits of the tag address are written, high byte first.
    data += char((tagAddress >> 8) & 0xFF);
    data += char(tagAddress & 0xFF);
    data += char(sequenceNumber);
    return data + outputs;
}

}  // namespace orvane
