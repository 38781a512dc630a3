// The check byte that closes every bus frame: a CRC-8 with polynomial 0x9B and start
// value 0 over all bytes but the last, XORed with the last byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace buslink {

// One step of the running check value: shift v left eight times (XOR 0x9B whenever a 1
// falls out), then XOR the byte.
uint8_t foldCheckByte(uint8_t v, uint8_t byte);

// The check byte of a frame's bytes from DA up to its last data byte.
uint8_t checkByte(const uint8_t* bytes, size_t count);

}  // namespace buslink
