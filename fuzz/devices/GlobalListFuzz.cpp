// Any bytes as the global "devicelist.ini": loading never crashes, and after a save the
// file loads back to the same devices (no device the loader read is lost by the save).
#include "devices/GlobalDeviceListFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace orvane;

// In memory where the machine offers it: every run writes the file twice.
QTemporaryDir& Folder() {
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz_devices-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_devices-XXXXXX"));
    return folder;
}

// The program around the device lists: its data folder and its tables, nothing more.
class TFuzzHost : public TDeviceListHost {
public:
    std::unique_ptr<TDeviceTable> devices = std::make_unique<TDeviceTable>();
    std::unique_ptr<TGlobalDeviceList> global = std::make_unique<TGlobalDeviceList>();
    TWatchList none;
    TManualClock clock;

    std::uint32_t DeviceChecksum(int) override { return 0; }
    int Protocol() override { return 1; }
    bool EditorMode() override { return false; }
    QString ProgramDir() override { return Folder().path(); }
    void StopCommunication() override {}
    TDeviceTable& DeviceList() override { return *devices; }
    TGlobalDeviceList& GlobalDeviceList() override { return *global; }
    const TWatchList& ActiveElements() override { return none; }
    const TWatchList& PassiveElements() override { return none; }
    bool CommunicationRunning() override { return false; }
    std::uint32_t SettableDeviceAddress() override { return 0; }
    bool CheckAllWatchesInListFile() override { return false; }
    void SetCheckAllWatchesInListFile(bool) override {}
    bool WorkingOnProject() override { return false; }
    int UserLevel() override { return 0; }
    QString ProjectFolder() override { return {}; }
    QString ProjectsFolder() override { return {}; }
    TClock& Clock() override { return clock; }
    void Fill_DLL_Requests() override {}
    void GetProjectFiles() override {}
    void UpdateToolBars() override {}
    void ProjectModified() override {}
    void ApplyComSets(const QString&) override {}
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString&) override { return {}; }
    void WriteProjectSettings() override {}
    void RedrawWatch(const TWatchModel&) override {}
};

bool SameDevice(TFuzzHost& before, TFuzzHost& after, int n) {
    const TGlobalDeviceRecord& a = before.GlobalDeviceList()[n];
    const TGlobalDeviceRecord& b = after.GlobalDeviceList()[n];
    if (a.DeviceName.isEmpty() && n < ksBusAddrInternal)  // an unnamed device is erased
        return b.DeviceName.isEmpty() && b.ListFile.isEmpty();
    return a.DeviceName == b.DeviceName && a.ListFile == b.ListFile &&
           before.DeviceList()[n].CMDFrameSupport_TestMode ==
               after.DeviceList()[n].CMDFrameSupport_TestMode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(GlobalDeviceListPath(Folder().path()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    TFuzzHost first;
    LoadGlobalDeviceList(first);
    first.GlobalDeviceList().GlobalDeviceListChanged = true;
    if (!SaveGlobalDeviceList(first))
        return 0;
    TFuzzHost second;
    LoadGlobalDeviceList(second);
    for (int n = 0; n < kDeviceCount; ++n)
        if (!SameDevice(first, second, n))
            std::abort();
    return 0;
}
