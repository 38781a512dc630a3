// Arbitrary bytes as a data log: the legend and every line must be read without a crash,
// rows must come in time order and carry one cell per legend record.
#include "logging/LogReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class TCheckedRows : public orvane::TLogRowSink {
public:
    explicit TCheckedRows(std::size_t cells) : cells_(cells) {}
    void AddRow(double time, const std::vector<orvane::TLogCell>& cells) override {
        if (cells.size() != cells_ || time < last_)
            std::abort();
        last_ = time;
    }

private:
    std::size_t cells_;
    double last_ = -1e300;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TCheckedRows rows(static_cast<std::size_t>(orvane::ReadLogLegend(bytes).size()));
    const orvane::TLogReadResult result = orvane::ReadLogFile(bytes, rows);
    if (result.Problems.size() > orvane::TLogReadResult::kKeptProblems)
        std::abort();
    return 0;
}
