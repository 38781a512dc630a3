// The project host of the running program: the project's settings as in the standalone
// host, but the device tables and element lists are the bus session's, elements are made
// through the screen's element operations, and the level gate tells the user.
#pragma once

#include "devices/DeviceListHost.h"
#include "project/Login.h"
#include "project/StandaloneProjectHost.h"
#include "watches/WatchElements.h"

#include <functional>

namespace orvane {

class TMainProjectHost : public TStandaloneProjectHost {
public:
    TMainProjectHost(TDeviceListHost& devices, TWatchList& active, TWatchList& passive,
                     const TCurrentUser& user)
        : devices_(devices), active_(active), passive_(passive), user_(user) {}

    // Set once the element operations exist (they need this host's shared lists).
    void SetElements(TWatchElements* elements) { elements_ = elements; }
    // The gate refused: the selector's selection is cleared.
    std::function<void()> LevelRefused;
    std::function<void()> ResolutionChanged;

    TDeviceTable& DeviceList() override { return devices_.DeviceList(); }
    TWatchList& ActiveElements() override { return active_; }
    TWatchList& PassiveElements() override { return passive_; }
    int UserLevel() const override { return user_.UserLevel; }
    bool EditorMode() const override { return user_.EditorMode; }
    bool CheckProjectLevel() override;
    void SetResolution(const QString& resolution) override;
    void CorrectDeviceFromGlobalList(int busAddress, QString& deviceName, QString& listFile) override;
    void EnableUsedDevices() override;
    bool CreateElement(TSetData record) override;

private:
    TDeviceListHost& devices_;
    TWatchList& active_;
    TWatchList& passive_;
    const TCurrentUser& user_;
    TWatchElements* elements_ = nullptr;
};

}  // namespace orvane
