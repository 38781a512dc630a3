// Converting a full 1 MiB data-log section (DatalogSection.h) to CSV, against the least any
// conversion must do: read the same file and check every record's CRC. The goal is a conversion within 3x the plain pass; the ratio is
// printed after the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DatalogSection.h"
#include "crc16.h"
#include "nvscan.h"

namespace {

using Fixture = orvane::bench::DatalogSection;
constexpr std::size_t kRecordSize = orvane::bench::kDatalogRecordSize;
constexpr std::size_t kRecords = orvane::bench::kDatalogRecords;

const Fixture& fixture() {
    static const Fixture f =
        orvane::bench::writeDatalogSection(std::filesystem::temp_directory_path() / "nvscan-bench");
    return f;
}

bool convert(const Fixture& f) {
    return ParseBinaryFile(f.section.c_str(), f.listFile.c_str(), NVSCAN_DATA_LOG, f.csv.c_str()) ==
           1;
}

void reportSizes(benchmark::State& state, std::uintmax_t csvSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRecords * kRecordSize));
    state.counters["csv_MiB"] = static_cast<double>(csvSize) / (1024.0 * 1024.0);
}

// The usual case: the CSV file gets a new name.
void BM_ParseBinaryFile(benchmark::State& state) {
    const Fixture& f = fixture();
    std::uintmax_t csvSize = 0;
    for (auto _ : state) {
        if (!convert(f)) {
            state.SkipWithError("conversion failed");
            break;
        }
        state.PauseTiming();
        csvSize = std::filesystem::file_size(f.csv);
        std::filesystem::remove(f.csv);
        state.ResumeTiming();
    }
    reportSizes(state, csvSize);
}

// Replacing an earlier file of the same name: the file system writes the new file out
// before the rename takes effect, so this is bound by the disk.
void BM_ParseBinaryFileReplacing(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        if (!convert(f)) {
            state.SkipWithError("conversion failed");
            break;
        }
    }
    reportSizes(state, std::filesystem::file_size(f.csv));
}

void BM_PlainReadAndCrc(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<std::uint8_t> record(kRecordSize);
    for (auto _ : state) {
        std::FILE* file = std::fopen(f.section.c_str(), "rb");
        unsigned good = 0;
        while (std::fread(record.data(), 1, kRecordSize, file) == kRecordSize) {
            const std::uint16_t crc = nvscan::crc16(record.data(), kRecordSize - 2);
            good += crc == ((record[kRecordSize - 2] << 8) | record[kRecordSize - 1]);
        }
        std::fclose(file);
        benchmark::DoNotOptimize(good);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRecords * kRecordSize));
}

BENCHMARK(BM_ParseBinaryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBinaryFileReplacing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndCrc)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each benchmark's best wall and CPU time per iteration
// (the least disturbed of its repetitions on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Best {
        double real = 1e300;
        double cpu = 1e300;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Best& best = times[run.run_name.function_name];
                best.real = std::min(best.real, run.GetAdjustedRealTime());
                best.cpu = std::min(best.cpu, run.GetAdjustedCPUTime());
            }
        }
    }

    std::map<std::string, Best> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto conversion = reporter.times.find("BM_ParseBinaryFile");
    const auto plain = reporter.times.find("BM_PlainReadAndCrc");
    if (conversion != reporter.times.end() && plain != reporter.times.end()) {
        std::printf("conversion / plain pass (best runs): %.2fx wall, %.2fx CPU (goal <= 3x)\n",
                    conversion->second.real / plain->second.real,
                    conversion->second.cpu / plain->second.cpu);
    }
    std::filesystem::remove_all(fixture().dir);
    benchmark::Shutdown();
    return 0;
}
