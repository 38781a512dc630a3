// INI text of any shape through the settings reader: it never stops at a bad value, the
// values it holds in range stay in range, and what the writer writes reads back without
// a bad value of its own.
#include "platform/TextFile.h"
#include "project/IniSettings.h"
#include "project/Users.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void CheckRanges(const orvane::TIniSettings& s) {
    Require(s.GridSize >= 1 && s.GridSize <= 1000);
    Require(s.UndoDepth >= 1 && s.UndoDepth <= 100);
    Require(s.SplashTime >= 0 && s.SplashTime <= 10);
    Require(s.ChartStoreLimit >= 36000 && s.ChartStoreLimit <= 1728000);
    for (int index : {s.TemperatureSetting, s.PressureSetting, s.FlowSetting})
        Require(index == 0 || index == 1);
    Require(s.ForceMAC.isEmpty() || s.ForceMAC.size() == 17);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    TIniFile ini;
    ini.LoadFromText(DecodeWindows1252(QByteArrayView(data, static_cast<qsizetype>(size))));
    TIniSettings settings;
    const TIniReadResult first = ReadIniSettings(ini, settings, 96);
    CheckRanges(settings);
    (void)ReadUsers(ini);

    WriteIniSettings(ini, settings, true, 2, false);
    TIniFile written;
    written.LoadFromText(ini.ToText());
    TIniSettings again;
    const TIniReadResult second = ReadIniSettings(written, again, 96);
    CheckRanges(again);
    // Only keys the writer leaves alone can still be bad.
    for (const QString& key : second.BadKeys)
        Require(key == QStringLiteral("DebugLog") || key == QStringLiteral("ChartDrawLimit") ||
                key == QStringLiteral("LogIntervalLimit") || key == QStringLiteral("FastConnectAddress"));
    Require(again.SkipParamaterWriteList.size() <= settings.SkipParamaterWriteList.size());
    (void)first;
    return 0;
}
