// Building the project list over 100 projects of 1,000 watches each (every file's level
// header read and its key checked), against reading the same files' bytes and nothing
// else (the floor any list stands on).
#include "project/ProjectKey.h"
#include "project/ProjectList.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kProjects = 100;
constexpr int kWatches = 1000;

// A watch element as a saved project holds one: the fields that differ from defaults.
QByteArray WatchElement(int i) {
    const QByteArray n = QByteArray::number(i);
    // Positions follow a grid of 40 columns at 25-pixel steps, e.g. watch 41 at left 35, top 35.
    return "    <Watch>\n      <Reference>RAM_VAR_" + n + "</Reference>\n      <Description>Flow temperature " + n +
           "</Description>\n      <WatchID>" + n + "</WatchID>\n      <HideWatchWithoutReference>0"
           "</HideWatchWithoutReference>\n      <BusAddress>0001</BusAddress>\n      <Format>2</Format>\n"
           "      <FormulaOutput>(x/2)-10</FormulaOutput>\n      <Precision>1</Precision>\n      <Left>" +
           QByteArray::number(10 + (i % 40) * 25) + "</Left>\n      <top>" + QByteArray::number(10 + (i / 40) * 25) +
           "</top>\n      <width>120</width>\n      <height>21</height>\n      <FontHeight>-12</FontHeight>\n"
           "    </Watch>\n";
}

void WriteProject(const QString& path, int id) {
    // Level 1, the given project ID and a key made from the path, level and ID, so the key is
    // computed only once the file's final path is known; NumberOfObjects matches kWatches.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <ProjectSettings>\n"
                      "    <Version>1.0.0.0</Version>\n    <NumberOfObjects>1000</NumberOfObjects>\n"
                      "    <ProjectLevel>1</ProjectLevel>\n    <ProjectID>" +
                      QByteArray::number(id) + "</ProjectID>\n    <ProjectEncryptKey>" +
                      orvane::MakeProjectEncryptKey(path, 1, id).toLatin1() +
                      "</ProjectEncryptKey>\n  </ProjectSettings>\n  <WatchSection>\n";
    for (int i = 0; i < kWatches; ++i)
        text += WatchElement(i);
    text += "  </WatchSection>\n</Project>\n";
    // The group and Projects folders may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open is silent here.
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

struct TProjectTree {
    QTemporaryDir dir;
    QStringList paths;
    TProjectTree() {
        for (int i = 0; i < kProjects; ++i) {
            // Spread over four group folders: i = 5 goes to Group1/Projects/Project5.xml with ID
            // 6.
            const QString path = dir.filePath(QString("Group%1/Projects/Project%2.xml").arg(i % 4).arg(i));
            WriteProject(path, i + 1);
            paths.append(path);
        }
    }
};

// Built once on first use and shared by both benchmarks, so writing the files is never timed.
TProjectTree& Tree() {
    static TProjectTree tree;
    return tree;
}

// Editor mode and user level 4, with the tree's folder as the program folder.
void BM_GetProjectFiles(benchmark::State& state) {
    orvane::TProjectListRequest request;
    request.EditorMode = true;
    request.ProgramDir = Tree().dir.path();
    request.UserLevel = 4;
    orvane::TProjectListState listState;
    // The total file size is taken once, outside the timed loop, so the throughput compares
    // directly with BM_PlainFileReads.
    std::int64_t bytes = 0;
    for (const QString& path : Tree().paths)
        bytes += QFileInfo(path).size();
    for (auto _ : state) {
        const orvane::TProjectList list = orvane::BuildProjectList(request, listState);
        // A list of any size other than 100 marks the run as failed.
        if (list.ProjectsFiles.size() != kProjects)
            state.SkipWithError("projects missing");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_GetProjectFiles)->Unit(benchmark::kMillisecond);

void BM_PlainFileReads(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Reset on each pass so that after the loop it holds one pass's total.
        bytes = 0;
        for (const QString& path : Tree().paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot read");
            const QByteArray content = file.readAll();
            bytes += content.size();
            // Keeps the read from being optimised away.
            benchmark::DoNotOptimize(content.constData());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_PlainFileReads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
