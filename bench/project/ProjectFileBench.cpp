// Loading and saving a project of 1,000 watches, against a plain pugixml parse and save of
// the same file (the floor any reader and writer of the format stands on).
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"
#include "project/XmlFile.h"
#include "watches/WatchTypes.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <sstream>

namespace {

constexpr int kWatches = 1000;

// A watch as projects hold them: a reference, a caption, position, font, formulas and
// limits on value watches, value descriptions on every third one.
orvane::TSetData SampleWatch(int i) {
    static const std::array<QString, 6> types{
        orvane::WatchType::RamValue,  orvane::WatchType::E2promValue, orvane::WatchType::StaticText,
        orvane::WatchType::RamButton, orvane::WatchType::Gauge,       orvane::WatchType::Flag};
    orvane::TSetData r;
    r.WatchType = types[static_cast<std::size_t>(i) % types.size()];
    r.Reference = QStringLiteral("RAM_VAR_%1").arg(i);
    r.Description = QStringLiteral("Flow temperature %1").arg(i);
    r.WatchID = i + 1;
    r.BusAddress = 1;
    r.Left = 10 + i % 50 * 20;
    r.Top = 10 + i / 50 * 24;
    r.Width = 120;
    r.Height = 20;
    r.Font = orvane::TFontData{QStringLiteral("Tahoma"), -11, 8, 0x800000, 0};
    r.Format = 2;
    r.FormulaOutput = QStringLiteral("x/10");
    r.LimitMin = 0;
    r.LimitMax = 90.5;
    r.OutputXRef = QStringLiteral("RAM_VAR_1   id = 1");
    if (i % 3 == 0)
        r.GeneralValueDescriptionList->ValueList = QStringList{"0=Off", "1=On", "2=Fault"};
    return r;
}

struct TProjectFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Large.xml"));
    QString copy = dir.filePath(QStringLiteral("Copy.xml"));
    TProjectFile() {
        orvane::TStandaloneProjectHost host;
        for (int i = 0; i < kWatches; ++i)
            host.CreateElement(SampleWatch(i));
        orvane::TXMLProject(host).XMLWriteProject(path);
    }
};

TProjectFile& File() {
    static TProjectFile file;
    return file;
}

void LoadInto(orvane::TStandaloneProjectHost& host) {
    host.User = 4;
    orvane::TXMLProject project(host);
    if (!project.XMLReadProject(File().path))
        std::abort();
}

void BM_LoadProject(benchmark::State& state) {
    for (auto _ : state) {
        orvane::TStandaloneProjectHost host;
        LoadInto(host);
        benchmark::DoNotOptimize(host.Active.size());
    }
    state.counters["bytes"] = static_cast<double>(QFile(File().path).size());
}

void BM_SaveProject(benchmark::State& state) {
    orvane::TStandaloneProjectHost host;
    LoadInto(host);
    orvane::TXMLProject project(host);
    for (auto _ : state) {
        if (!project.XMLWriteProject(File().copy))
            std::abort();
    }
}

void BM_PlainParse(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document document;
        if (!orvane::LoadXmlFile(File().path, document))
            std::abort();
        benchmark::DoNotOptimize(document.first_child());
    }
}

// The same document written the same way: serialised and replaced atomically.
void BM_PlainSave(benchmark::State& state) {
    pugi::xml_document document;
    orvane::LoadXmlFile(File().path, document);
    for (auto _ : state) {
        if (!orvane::CommitFileAtomically(File().copy, orvane::SerializeXml(document)))
            std::abort();
    }
}

// Serialising alone, without the file system.
void BM_PlainSerialise(benchmark::State& state) {
    pugi::xml_document document;
    orvane::LoadXmlFile(File().path, document);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::SerializeXml(document));
}

}  // namespace

BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
