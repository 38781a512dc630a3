/*
 * Answers host questions for the program: the first usable MAC address, the DNS domain and the
 * login name. TRealSystemInfo gathers interfaces through QNetworkInterface and hands them to
 * MacAddressTextOf, which sorts them by name and normalises the first acceptable address with
 * SixPairText; the domain comes from QHostInfo and the login name from the user database, with the
 * USER variable as fallback.
 */
#include "platform/SystemInfo.h"

#include "platform/InstalledSeam.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace orvane {

namespace {

// "00:1a:2b:3c:4d:5e" (or with "-") to "00-1A-2B-3C-4D-5E"; empty unless six pairs.
QString SixPairText(const QString& hardwareAddress) {
    static const QRegularExpression sixPairs(
        QStringLiteral("^[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5}$"));
    if (!sixPairs.match(hardwareAddress).hasMatch())
        return QString();
    QString text = hardwareAddress.toUpper();
    text.replace(u':', u'-');
    // An all-zero address is treated as none, so the search moves on to the next adapter.
    return text == QStringLiteral("00-00-00-00-00-00") ? QString() : text;
}

QString LoginNameFromUserDatabase() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The effective user id is looked up with the reentrant call; if it fails or finds no entry,
    // USER is used instead.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

class TRealSystemInfo : public TSystemInfo {
public:
    QString MacAddressText() const override {
        std::vector<TNetworkAdapter> adapters;
        for (const QNetworkInterface& net : QNetworkInterface::allInterfaces())
            adapters.push_back({net.name(), net.hardwareAddress(),
                                net.flags().testFlag(QNetworkInterface::IsLoopBack)});
        return MacAddressTextOf(std::move(adapters));
    }
    QString DnsDomain() const override { return QHostInfo::localDomainName(); }
    QString UserName() const override { return LoginNameFromUserDatabase(); }
};

TInstalledSeam<TSystemInfo> seam;

}  // namespace

QString MacAddressTextOf(std::vector<TNetworkAdapter> adapters) {
    // A stable sort by name makes the chosen adapter independent of the order in which the system
    // lists them.
    std::stable_sort(adapters.begin(), adapters.end(),
                     [](const TNetworkAdapter& a, const TNetworkAdapter& b) { return a.Name < b.Name; });
    for (const TNetworkAdapter& adapter : adapters) {
        if (adapter.Loopback)
            continue;
        const QString text = SixPairText(adapter.HardwareAddress);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

TSystemInfo& SystemInfo() {
    static TRealSystemInfo real;
    return seam.Or(real);
}

TSystemInfo* SetSystemInfo(TSystemInfo* info) {
    return seam.Install(info);
}

}  // namespace orvane
