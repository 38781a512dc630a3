/*
 * Resolves a COM number to the device path shown in the port box's tooltip. ComPortDevice first
 * looks in the folder ComPortsFolder names for an entry called COMn, then comn. When neither is
 * there it falls back to DefaultDevice, which maps the number onto a kernel serial device by fixed
 * ranges.
 */
#include "bus/ComPortDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace orvane {

namespace {

struct TDefaultRange {
    int FirstCom;
    int LastCom;
    const char* DevicePrefix;  // COM FirstCom is DevicePrefix + "0"
};

// Each range maps its first COM number to device 0. For example, COM5 gives /dev/ttyUSB0 and COM20
// gives /dev/ttyUSB15.
constexpr TDefaultRange kDefaultRanges[] = {
    {1, 4, "/dev/ttyS"},
    {5, 20, "/dev/ttyUSB"},
    {21, 31, "/dev/ttyACM"},
};

QString DefaultDevice(int comNumber) {
    for (const TDefaultRange& range : kDefaultRanges) {
        if (comNumber < range.FirstCom || comNumber > range.LastCom)
            continue;
        const QString path =
            QLatin1String(range.DevicePrefix) + QString::number(comNumber - range.FirstCom);
        // Only the first matching range is tried, so a mapped device that does not exist gives an
        // empty string. A number outside every range also ends empty below.
        return QFileInfo::exists(path) ? path : QString();
    }
    return {};
}

}  // namespace

QString ComPortsFolder() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A set ORVANE_PORTS_DIR wins outright, and an empty value counts as unset.
    const QString folder = environment.value(QStringLiteral("ORVANE_PORTS_DIR"));
    if (!folder.isEmpty())
        return folder;
    QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (data.isEmpty())
        data = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    return data + QStringLiteral("/orvane/ports");
}

QString ComPortDevice(int comNumber) {
    const QDir folder(ComPortsFolder());
    for (const QString& prefix : {QStringLiteral("COM"), QStringLiteral("com")}) {
        const QFileInfo link(folder.filePath(prefix + QString::number(comNumber)));
        // The link test comes before exists() because exists() follows links: a dangling link
        // would count as missing, but here it still answers with its target.
        if (link.isSymLink())
            return link.symLinkTarget();
        if (link.exists())
            return link.absoluteFilePath();
    }
    return DefaultDevice(comNumber);
}

}  // namespace orvane
