// What the program asks of the host system: the network adapter's MAC address text (the
// window title and the automatic logon), the host's DNS domain (the maker's-domain test)
// and the name of the logged-in user (the splash window). The logic reaches them through
// TSystemInfo so a test can state them.
#pragma once

#include <QString>
#include <vector>

namespace orvane {

struct TNetworkAdapter {
    QString Name;             // the interface name ("eth0")
    QString HardwareAddress;  // as the system gives it ("00:1a:2b:3c:4d:5e")
    bool Loopback = false;
};

// Six upper-case hexadecimal pairs joined by "-" (17 characters) of the first adapter,
// by name, that is not a loopback and has a six-byte address other than all zeros;
// empty when there is none.
QString MacAddressTextOf(std::vector<TNetworkAdapter> adapters);

class TSystemInfo {
public:
    virtual ~TSystemInfo() = default;
    virtual QString MacAddressText() const = 0;
    // The host's DNS domain ("plant.example.com"), empty when it has none. Unlike an
    // environment value it is not the user's to set.
    virtual QString DnsDomain() const = 0;
    // The login name of the user running the program.
    virtual QString UserName() const = 0;
};

// The real system: QNetworkInterface, the resolver's local domain and the user database.
TSystemInfo& SystemInfo();
// Installs another source (nullptr: the real system again) and returns the previous one.
TSystemInfo* SetSystemInfo(TSystemInfo* info);

}  // namespace orvane
