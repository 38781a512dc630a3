// CSV fields as this library writes them: fields after the first are preceded by ", ".
// A text holding the separator, a quote or a line break is quoted (quotes doubled); after a
// separator the whole field, its leading blank included, goes inside the quotes so that the
// quote is the field's first character, as spreadsheets require.
#pragma once

#include <string>
#include <string_view>

namespace nvscan {

inline constexpr std::string_view kCrLf = "\r\n";

void appendFirstField(std::string& out, std::string_view text);
void appendField(std::string& out, std::string_view text);

}  // namespace nvscan
