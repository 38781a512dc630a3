/*
 * Reads and writes the per-device settings in a folder's devicelist.ini: four write-frame sizes,
 * the device name and the supported command frames, each under the section given by DeviceSection.
 * The kWriteSizeKeys table pairs each ini key with a TDeviceRecord member, so reading and writing
 * walk the same four sizes in the same order. LoadDeviceList works out each device's folder and
 * finds the file ignoring letter case. It reads files through a map kept for one call, so a file
 * shared by several devices is parsed once.
 */
#include "devices/PerFolderDeviceList.h"

#include "devices/CommandFrames.h"
#include "platform/FileLookup.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

namespace orvane {

namespace {

const QString kSupportedCmdFrames = QStringLiteral("SupportedCmdFrames");
const QString kDeviceName = QStringLiteral("DeviceName");

// Pairs an ini key with the TDeviceRecord member holding that size, so reading and writing share
// one table.
struct TWriteSizeKey {
    const char* Key;
    std::int32_t TDeviceRecord::*Size;
};

constexpr TWriteSizeKey kWriteSizeKeys[] = {
    {"writeRamSize", &TDeviceRecord::writeRamSize},
    {"writeEepromSize", &TDeviceRecord::writeEepromSize},
    {"writeXRamSize", &TDeviceRecord::writeXRamSize},
    {"WriteXEepromSize", &TDeviceRecord::WriteXEepromSize},
};

void ReadPerFolderSettings(const TIniFile& file, int busAddress, TDeviceRecord& device) {
    const QString section = DeviceSection(busAddress);
    for (const TWriteSizeKey& key : kWriteSizeKeys) {
        // A missing key reads as 1, and any stored value below 1 becomes 1; for example 0 or -5
        // both give 1.
        device.*key.Size =
            EffectiveWriteSize(file.ReadInteger(section, QString::fromLatin1(key.Key), 1));
    }
    // Only a name the file actually holds replaces the device's current name.
    if (const auto name = file.TryReadString(section, kDeviceName))
        device.DeviceName = *name;
    ReadSupportedCmdFrames(file.ReadString(section, kSupportedCmdFrames), device);
}

// Each file is read once per load, however many devices share it.
const TIniFile* ReadOnce(std::map<QString, TIniFile>& files, const QString& path) {
    auto found = files.find(path);
    if (found == files.end()) {
        TIniFile file;
        // A file that fails to load is not stored, so the next device sharing that path tries to
        // load it again.
        if (!file.Load(path))
            return nullptr;
        found = files.emplace(path, std::move(file)).first;
    }
    return &found->second;
}

}  // namespace

QString DeviceSection(int busAddress) {
    return QStringLiteral("Device_") + QString::number(busAddress);
}

QString DeviceListFileIn(const QString& folder) {
    // An empty folder yields no path instead of looking for "/devicelist.ini" at the root.
    if (folder.isEmpty())
        return {};
    const QString found = FindPathIgnoringCase(folder + QStringLiteral("/devicelist.ini"));
    // The case-insensitive lookup counts only when its result names an existing file.
    return QFileInfo(found).isFile() ? found : QString();
}

int EffectiveWriteSize(int size) {
    return std::max(size, 1);
}

void LoadDeviceList(TDeviceListHost& host) {
    TDeviceTable& devices = host.DeviceList();
    const QString projectFolder = host.ProjectFolder();
    const bool projectFolderExists = !projectFolder.isEmpty() && QFileInfo(projectFolder).isDir();
    std::map<QString, TIniFile> files;
    for (int n = 0; n < kDeviceCount; ++n) {
        TDeviceRecord& device = devices[n];
        if (!device.MyListFile.Found)
            continue;
        // A debug list file is read from the open project's folder when that folder exists, and
        // that folder is stored as the file's parent.
        if (device.MyListFile.DebugFile && projectFolderExists)
            device.MyListFile.MyFile.ParentDir = projectFolder;
        const QString path = DeviceListFileIn(device.MyListFile.MyFile.ParentDir);
        if (path.isEmpty())
            continue;
        const TIniFile* file = ReadOnce(files, path);
        if (!file)
            continue;
        // DeviceListPath is set only for a device whose file was actually read.
        device.DeviceListPath = path;
        ReadPerFolderSettings(*file, n, device);
    }
}

void WritePerFolderSettings(TIniFile& file, int busAddress, const QString& deviceName,
                            const TDeviceRecord& device, const QString& timeText) {
    const QString section = DeviceSection(busAddress);
    // The update time goes into its own section, shared by every device in the file.
    file.WriteString(QStringLiteral("LastUpdate"), QStringLiteral("Time"), timeText);
    file.WriteString(section, kDeviceName, deviceName);
    for (const TWriteSizeKey& key : kWriteSizeKeys) {
        const QString name = QString::fromLatin1(key.Key);
        const int size = EffectiveWriteSize(device.*key.Size);
        // A 1 over an existing value is written too: the user set the size back.
        if (size != 1 || file.ValueExists(section, name))
            file.WriteInteger(section, name, size);
    }
    file.WriteString(section, kSupportedCmdFrames, SupportedCmdFramesText(device));
}

}  // namespace orvane
