// The test-mode output frame: the output bits as the window shows them (byte 1 first,
// most significant bit first, groups of four digits), the bytes they give, the sequence
// number register and the frame's data. Only "0", "1" and blanks are ever taken as bits,
// so a pasted or typed character can neither shift later bits nor be read past the end.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvane {

inline constexpr int kMaxOutputBytes = 32;
inline constexpr std::uint8_t kFirstSequenceNumber = 170;  // 0xAA

// The next number of the 8-bit Galois shift register (right shift, XOR 0xB4 on a 1 shifted
// out): from 0xAA 0x55, 0x9E, 0x4F, ... through all 255 non-zero values; 0 stays 0.
std::uint8_t NextSequenceNumber(std::uint8_t number);

// Keeps the digits "0" and "1" only, at most `byteCount` × 8 of them.
QString OutputDigits(const QString& text, int byteCount);
// The digits in groups of four separated by one blank.
QString GroupedDigits(const QString& digits);

class TTestModeOutputs {
public:
    int ByteCount() const { return byteCount_; }
    // Pads with "0" or cuts the digits to the new count (1-32).
    void SetByteCount(int count);
    // The field's text as typed or pasted: only its 0/1 digits are taken.
    void SetText(const QString& text);
    QString Text() const { return GroupedDigits(digits_); }
    // Digit p (from 1) set or cleared; raises the byte count to reach it. Outside 1-256
    // nothing happens.
    bool ToggleBit(int p, bool state);
    // The output bytes, short digits padded with "0".
    QByteArray Bytes() const;

private:
    int byteCount_ = 1;
    QString digits_ = QStringLiteral("00000000");
};

// WRITE_XRAM data: the tag address (high, low), the sequence number, the output bytes.
QByteArray OutputFrameData(std::uint32_t tagAddress, std::uint8_t sequenceNumber,
                           const QByteArray& outputs);

}  // namespace orvane
