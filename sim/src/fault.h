// Faults a controller can be told to make in its answers, once or always, for one request
// code or for every request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame.h"
#include "sim_time.h"

namespace orvane::sim {

enum class FaultKind {
    BadCheckByte,  // the answer's check byte is damaged
    Gap,           // `param` ms between two bytes of the answer (after its header), end to end
    Silence,       // no answer at all
    Late,          // the answer comes `param` ms later than usual
    Nack,          // NACK instead of the answer; the request is not carried out
    AckNoStore,    // a write or command is acknowledged but not carried out
    WrongLength,   // `param` bytes more (or fewer, when negative) than asked for
    Interloper,    // another frame goes out between the request and the answer
};

struct Fault {
    FaultKind kind = FaultKind::Silence;
    std::uint8_t obj = 0;  // request code the fault applies to; 0 = every request
    int param = 0;
    bool always = false;
};

// Name used on the control socket ("bad-check", "gap", ...) and back.
std::optional<FaultKind> faultKindNamed(const std::string& name);
const char* faultKindName(FaultKind kind);

// The faults waiting at one controller.
class FaultPlan {
public:
    void add(const Fault& fault) { faults_.push_back(fault); }
    void clear() { faults_.clear(); }
    bool empty() const { return faults_.empty(); }

    // The fault for an answer to a request with this code; a one-time fault is used up.
    std::optional<Fault> take(std::uint8_t requestObj);

private:
    std::vector<Fault> faults_;
};

}  // namespace orvane::sim
