// How a data byte of a column becomes text: scaled numbers, named states and flag sets.
#pragma once

#include <cstdint>
#include <string>

#include "labels.h"

namespace nvscan {

constexpr unsigned kErrorNumberType = 8;  // the only type that depends on the list file
constexpr std::uint8_t kNoError = 255;

std::string valueText(unsigned valueType, std::uint8_t value, const ErrorNames& errorNames);

}  // namespace nvscan
