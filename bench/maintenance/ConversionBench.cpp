// The readout's conversion of a read data log to CSV (convertArea: the records taken from
// the bus library's flash store one at a time and handed to libnvscan.so, bound at run
// time) against the record parser converting the same section from a file on its own
// (ParseBinaryFile of the same library). Goal: within 1.5x. The section is a full 1 MiB
// data log (DatalogSection.h), held in memory as the library's flash store would hold it.
#include "DatalogSection.h"

#include "bus/EventWaiter.h"
#include "maintenance/MemoryReadout.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>

namespace orvane {
namespace {

// A flash store whose every byte has arrived.
class TArrivedFlash : public TFlashBus {
public:
    explicit TArrivedFlash(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    bool ClearRequests(bool) override { return true; }
    bool Request(int, std::int64_t, std::int64_t, int) override { return true; }
    int Read(int, std::int64_t address, std::int64_t length, std::uint8_t* buffer) override {
        if (address < 0 || address + length > std::int64_t(bytes_.size()))
            return kReadIncomplete;
        std::memcpy(buffer, bytes_.data() + address, std::size_t(length));
        return kReadComplete;
    }
    int ItemsInQueue() override { return 0; }
    void ClearQueue() override {}

private:
    std::vector<char> bytes_;
};

const bench::DatalogSection& Section() {
    static const bench::DatalogSection section =
        bench::writeDatalogSection(std::filesystem::temp_directory_path() / "orvane-conversion-bench");
    return section;
}

std::vector<char> SectionBytes() {
    std::ifstream file(Section().section, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BM_ConvertArea(benchmark::State& state) {
    const bench::DatalogSection& section = Section();
    TEventLoopWaiter waiter(SystemClock());
    TOperationPacing pacing(SystemClock(), waiter);
    TNvscanInterface nvscan;
    if (!nvscan.load(QStringLiteral(NVSCAN_DIR))) {
        state.SkipWithError("libnvscan.so did not load");
        return;
    }
    TMemoryReadout readout(nvscan, pacing, QtTimerFactory());
    readout.Begin(std::make_unique<TArrivedFlash>(SectionBytes()));
    TReadoutJob& job = readout.Job();
    job.Device = 1;
    job.Length = std::int64_t(bench::kDatalogRecords * bench::kDatalogRecordSize);
    job.RecordSize = int(bench::kDatalogRecordSize);
    job.ListFile = QString::fromStdString(section.listFile);
    job.OutputFile = QString::fromStdString(section.csv);
    for (auto _ : state) {
        if (readout.convertArea().End != TReadoutEnd::Complete) {
            state.SkipWithError("the conversion failed");
            return;
        }
        state.PauseTiming();
        std::filesystem::remove(section.csv);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConvertArea)->Unit(benchmark::kMillisecond);

void BM_ParseBinaryFile(benchmark::State& state) {
    const bench::DatalogSection& section = Section();
    void* library = dlopen(NVSCAN_DIR "/libnvscan.so", RTLD_NOW | RTLD_LOCAL);
    const auto parse = library ? reinterpret_cast<NvscanParseBinaryFileFn>(dlsym(library, "ParseBinaryFile")) : nullptr;
    if (!parse) {
        state.SkipWithError("libnvscan.so did not load");
        return;
    }
    for (auto _ : state) {
        if (parse(section.section.c_str(), section.listFile.c_str(), NVSCAN_DATA_LOG, section.csv.c_str()) != 1) {
            state.SkipWithError("the conversion failed");
            break;
        }
        state.PauseTiming();
        std::filesystem::remove(section.csv);
        state.ResumeTiming();
    }
    dlclose(library);
}
BENCHMARK(BM_ParseBinaryFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
