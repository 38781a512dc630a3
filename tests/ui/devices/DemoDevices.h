// The two controllers of the demo bus as the device lists know them once the search has
// confirmed both: the boiler at 1 and the room unit at 100, the PC at 14.
#pragma once

#include "DeviceTestHost.h"
#include "UiApplication.h"
#include "devices/BusOverview.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

namespace orvane::test {

struct TDemoDevice {
    int BusAddress;
    const char* Name;
    const char* Product;  // the list files' folder
    std::uint32_t Checksum;
};

inline constexpr TDemoDevice kDemoBoiler{1, "Demo boiler", "Demo_boiler", 0x5E1A3C4D};
inline constexpr TDemoDevice kDemoRoomUnit{100, "Demo room unit", "Demo_room_unit", 0x7C2E91B5};

inline QString DemoListFileName(const TDemoDevice& demo) {
    return QStringLiteral("%1").arg(demo.Checksum, 8, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral(".lst");
}

inline void AddDemoDevice(TFakeDeviceListHost& host, const TDemoDevice& demo) {
    const int n = demo.BusAddress;
    host.GlobalDeviceList()[n] = {QString::fromLatin1(demo.Name), DemoListFileName(demo)};
    TDeviceRecord& device = host.DeviceList()[n];
    device.ProjectActive = true;
    device.DeviceName = QString::fromLatin1(demo.Name);
    device.ListFile = DemoListFileName(demo);
    device.MyListFile.ListFileChecksum = demo.Checksum & 0xFFFF;
    device.MyListFile.MyFile.Path = QStringLiteral("/opt/orvane/ListFiles/") +
                                    QString::fromLatin1(demo.Product) + QStringLiteral("/lst/") +
                                    DemoListFileName(demo);
    device.ChecksumChecked = true;
    device.ListfileCheckedChecksum = demo.Checksum & 0xFFFF;
    device.DeviceCheckedChecksum = demo.Checksum;
    host.Checksums[n] = demo.Checksum;
}

// Both demo controllers, the boiler with its memory unlock, the room unit with the
// command frames it understands.
inline void AddDemoBus(TFakeDeviceListHost& host) {
    AddDemoDevice(host, kDemoBoiler);
    AddDemoDevice(host, kDemoRoomUnit);
    host.DeviceList()[kDemoBoiler.BusAddress].AllowMemUnlock = true;
    TDeviceRecord& roomUnit = host.DeviceList()[kDemoRoomUnit.BusAddress];
    roomUnit.CMDFrameSupport_ResetLockout = true;
    roomUnit.CMDFrameSupport_ClearHistory = true;
    roomUnit.CMDFrameSupport_Reboot = true;
}

// The session as the overview sees it.
struct TFakeBusOverviewSource : TBusOverviewSource {
    explicit TFakeBusOverviewSource(TFakeDeviceListHost& host) : host_(host) {}
    int own = 14, token = -1;
    std::uint32_t DeviceChecksum(int n) override { return host_.DeviceChecksum(n); }
    int OwnBusAddress() override { return own; }
    int TokenHolder() override { return token; }
    QString ProgramVersion() override { return QStringLiteral("1.0.0"); }

private:
    TFakeDeviceListHost& host_;
};

// A test of the device lists' windows: the widget application, a data folder and a host
// that knows the demo bus.
class TDemoBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UiApplication();
        host.DataFolder = data.Root();
        AddDemoBus(host);
    }
    // Windows the forms opened on their own go before the host they show.
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TDataFolder data;
    TFakeDeviceListHost host;
};

template <typename T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// A window the form opened on its own (a non-modal child window).
template <typename T>
T* OpenWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return qobject_cast<T*>(window);
    return nullptr;
}

}  // namespace orvane::test
