// Legacy ".ppf" projects of any shape: settings and watch lines are read without crashing.
#include "platform/TextFile.h"
#include "project/LegacySettings.h"
#include "project/LegacyWatches.h"
#include "project/StandaloneProjectHost.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const QString text = DecodeWindows1252(QByteArrayView(data, static_cast<qsizetype>(size)));
    TIniFile ini;
    ini.LoadFromText(text);
    TStandaloneProjectHost host;
    host.IntervalLimit = 5;
    int watchCount = 0;
    ReadProjectSettings(ini, watchCount, host);
    ReadProjectWatchLines(SplitLines(text), watchCount, host);
    return 0;
}
