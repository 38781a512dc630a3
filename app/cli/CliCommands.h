// The subcommands of orvane-cli. Each writes its result to `out` and returns the exit
// status: 0 on success, 2 on bad input (with one line on `err`).
#pragma once

#include <QString>
#include <optional>
#include <ostream>

namespace orvane::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;

// The checksum, the memory geometry and the three symbol tables of a list file.
int ListFileCommand(const QString& path, std::ostream& out, std::ostream& err);

// The address of a reference in a list file for a memory type ("ram", "eeprom", "xram").
int ResolveCommand(const QString& path, const QString& reference, const QString& type,
                   std::ostream& out, std::ostream& err);

// The value of a formula for x, y and z, or the decoding or evaluation error. With a
// precision, the value is shown as a watch with that `Precision` shows its formula result.
int FormulaCommand(const QString& text, double x, double y, double z, std::optional<int> precision,
                   std::ostream& out, std::ostream& err);

}  // namespace orvane::cli
