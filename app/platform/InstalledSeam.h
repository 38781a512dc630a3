// A process-wide implementation that a test (or the forms) may replace: the real one is
// used until another is installed.
#pragma once

#include <utility>

namespace orvane {

template <typename Interface>
class TInstalledSeam {
public:
    Interface& Or(Interface& real) const { return installed_ ? *installed_ : real; }
    // Installs `replacement` (nullptr: the real one again) and returns the previous one.
    Interface* Install(Interface* replacement) { return std::exchange(installed_, replacement); }

private:
    Interface* installed_ = nullptr;
};

}  // namespace orvane
