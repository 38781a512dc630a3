// The platform's colour dialog over the program's colour values.
#pragma once

#include "watches/SetData.h"

#include <optional>

class QWidget;

namespace orvane {

// The colour chosen starting from `current`; nothing when the dialog was cancelled.
std::optional<TColor> ChooseSystemColor(TColor current, QWidget* parent);

}  // namespace orvane
