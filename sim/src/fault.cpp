/*
 * Maps fault kinds to and from their control-socket names through one table, searched linearly
 * both ways, and hands a controller the fault to apply to its next answer. FaultPlan::take looks
 * through the pending faults in the order they were added.
 */
#include "fault.h"

#include <array>
#include <utility>

namespace orvane::sim {

namespace {

constexpr std::array<std::pair<FaultKind, const char*>, 8> kNames{{
    {FaultKind::BadCheckByte, "bad-check"},
    {FaultKind::Gap, "gap"},
    {FaultKind::Silence, "silence"},
    {FaultKind::Late, "late"},
    {FaultKind::Nack, "nack"},
    {FaultKind::AckNoStore, "ack-no-store"},
    {FaultKind::WrongLength, "length"},
    {FaultKind::Interloper, "interloper"},
}};

}  // namespace

std::optional<FaultKind> faultKindNamed(const std::string& name) {
    for (const auto& [kind, text] : kNames) {
        if (name == text) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* faultKindName(FaultKind kind) {
    for (const auto& [value, text] : kNames) {
        if (value == kind) {
            return text;
        }
    }
    return "?";
}

std::optional<Fault> FaultPlan::take(std::uint8_t requestObj) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // The first match wins. A fault with obj 0 matches any code, so an earlier catch-all fault
        // hides a later fault for one code.
        if (it->obj == 0 || it->obj == requestObj) {
            const Fault fault = *it;
            // A one-time fault is erased as it is taken. An always fault stays and matches again
            // on the next call.
            if (!fault.always) {
                faults_.erase(it);
            }
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace orvane::sim
