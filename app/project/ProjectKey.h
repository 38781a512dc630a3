// The symmetric byte cipher of the program's files and the project key built with it.
//
// File format (fixed; every stored key and automatic-logon entry depends on it): the
// cipher runs over bytes with a 64-bit unsigned state S (wrapping arithmetic; only its
// low 16 bits matter). S starts at kSymm96Key. For each byte the key byte is bits 8-15
// of S; the cipher byte c = plain byte XOR key byte is written as two upper-case
// hexadecimal digits; then S := (S + c) * kSymm96Multiplier + kSymm96Increment.
// Enciphering takes the low byte of each UTF-16 code unit; deciphering turns each byte
// back into a Windows-1252 character. A text therefore comes back as Symm96Reduce(text).
//
// The project key is the cipher text of R1 TAB level TAB number TAB base name TAB R2,
// where the base name is the file name without folder and without its last four
// characters (".xml") and R1, R2 are random characters with codes 1-254 other than TAB.
#pragma once

#include <QString>
#include <cstdint>

namespace orvane {

// The cipher's constants: a three-digit start key and two five-digit factors below
// 65536. Changing them makes every stored key unreadable.
inline constexpr std::uint64_t kSymm96Key = 419;
inline constexpr std::uint64_t kSymm96Multiplier = 37511;
inline constexpr std::uint64_t kSymm96Increment = 20981;

// Twice as long as the text: two hexadecimal digits per UTF-16 code unit.
QString SymmEncrypt96(const QString& text);
// Pairs of hexadecimal digits back to text (a last single digit is ignored). A text that
// is not hexadecimal traces "Decryption error (96)" and gives an empty text.
QString SymmDecrypt96(const QString& text);

// What deciphering the cipher text of `text` gives: each code unit's low byte read as a
// Windows-1252 character. Equal to `text` when every character is Latin-1 outside the
// range 0x80-0x9F; "€" comes back as "¬".
QString Symm96Reduce(const QString& text);
// The cipher carries the text unchanged.
bool Symm96CanCarry(const QString& text);

// The key of a project file (path or name), its level and number, with fresh random
// characters at both ends.
QString MakeProjectEncryptKey(const QString& projectFilePath, int level, int projectId);

// The key deciphers to the level (0-4) and number given and to the file's base name
// (both trimmed; the base name reduced as the cipher reduces it). Anything else, and any
// malformed key, is invalid.
bool CheckProjectEncryptKey(const QString& projectFilePath, const QString& key, int level,
                            int projectId);

}  // namespace orvane
