// Reading the labels of a list file: "NVS Label:" lines give the section geometry,
// "ERROR Label:" lines the error names, e.g.
//   Label OV_NVS_ERRORLOG_RECORD_SIZE NVS Label: 0x10
//   Label E_OVERHEAT ERROR Label: 12
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "labels.h"

namespace nvscan {

// Labels from the text of a list file. Lines are taken at most 255 bytes at a time, as the
// controller tool chain has always read them; lines of other shapes are ignored.
ListFileLabels parseListFile(std::string_view text);

// The same for a file on disk; nothing when it cannot be read.
std::optional<ListFileLabels> readListFile(const char* path);

// An unsigned number in C notation (decimal, 0x hexadecimal, leading-0 octal) with the
// rules of a 32-bit strtoul: leading blanks and a sign allowed, parsing stops at the first
// character that is not a digit, overflow gives 0xFFFFFFFF.
std::uint32_t parseCNumber(std::string_view text);

}  // namespace nvscan
