// Any bytes as the global "devicelist.ini": loading never crashes, and after a save the
// file loads back to the same devices (no device the loader read is lost by the save).
#include "devices/GlobalDeviceListFile.h"
#include "devices/StandaloneDeviceListHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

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
struct TFuzzHost : TStandaloneDeviceListHost {
    TFuzzHost() { DataFolder = Folder().path(); }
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
