/*
 * Loads the global device list from its ini file into the host's tables and saves it back together
 * with the per-folder device lists. A save runs only while the changed flag is set; it opens the
 * global file and each per-folder file once, collects every load and write error, and shows them
 * all in one message. The flag is cleared only after a save without errors, so a failed save is
 * tried again on the next call.
 */
#include "devices/GlobalDeviceListFile.h"

#include "devices/CommandFrames.h"
#include "devices/PerFolderDeviceList.h"
#include "lang/LanguageText.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberFormat.h"

#include <QFileInfo>
#include <list>

namespace orvane {

namespace {

const QString kDeviceName = QStringLiteral("DeviceName");
const QString kListFile = QStringLiteral("ListFile");

// The files one save writes, each opened once: a per-folder file that is the global
// file itself is the same object.
class TFilesToWrite {
public:
    // A repeated path returns the earlier result, so a file that failed to load reports its error
    // once and yields nullptr on every later call.
    TIniFile* Open(const QString& path, QStringList& errors) {
        const QString key = SamePlaceKey(path);
        for (TOpenFile& open : files_)
            if (open.Key == key)
                return open.Loaded ? &open.File : nullptr;
        // A std::list keeps earlier TIniFile addresses valid when more files are added, since
        // callers hold pointers returned by previous Open calls.
        TOpenFile& open = files_.emplace_back();
        open.Key = key;
        QString error;
        open.Loaded = open.File.Load(path, &error);
        if (!open.Loaded)
            errors << path + QStringLiteral(": ") + error;
        return open.Loaded ? &open.File : nullptr;
    }

    // Writes every file that was read; the first opened (the global file) last.
    void WriteAll(QStringList& errors) {
        // Files are written in reverse order of opening; the global file is opened first in
        // SaveGlobalDeviceList, so it is written after all per-folder files.
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
            QString error;
            if (it->Loaded && !it->File.UpdateFile(&error))
                errors << it->File.FileName() + QStringLiteral(": ") + error;
        }
    }

private:
    struct TOpenFile {
        QString Key;
        TIniFile File;
        bool Loaded = false;
    };

    static QString SamePlaceKey(const QString& path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
        // as the key instead.
        return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    }

    std::list<TOpenFile> files_;
};

void ReadGlobalEntry(const TIniFile& file, int n, TDeviceListHost& host) {
    const QString section = DeviceSection(n);
    TGlobalDeviceRecord& entry = host.GlobalDeviceList()[n];
    entry.DeviceName = file.ReadString(section, kDeviceName);
    entry.ListFile = file.ReadString(section, kListFile);
    ReadSupportedCmdFrames(file.ReadString(section, QStringLiteral("SupportedCmdFrames")),
                           host.DeviceList()[n]);
    const QString comSets = file.ReadString(section, QStringLiteral("SupportedComSets"));
    if (!comSets.isEmpty())
        host.ApplyComSets(comSets);
}

void WriteDevice(TIniFile& global, TFilesToWrite& files, int n, const QString& timeText,
                 TDeviceListHost& host, QStringList& errors) {
    const QString section = DeviceSection(n);
    const TGlobalDeviceRecord& entry = host.GlobalDeviceList()[n];
    // A bus address without a device name has its section removed from the global file, and its
    // per-folder file is left untouched.
    if (entry.DeviceName.isEmpty()) {
        global.EraseSection(section);
        return;
    }
    global.WriteString(section, kDeviceName, entry.DeviceName);
    global.WriteString(section, kListFile, entry.ListFile);
    const TDeviceRecord& device = host.DeviceList()[n];
    // Per-folder settings are written only when the device's list path names an existing file.
    if (device.DeviceListPath.isEmpty() || !QFileInfo(device.DeviceListPath).isFile())
        return;
    if (TIniFile* perFolder = files.Open(device.DeviceListPath, errors))
        WritePerFolderSettings(*perFolder, n, entry.DeviceName, device, timeText);
}

}  // namespace

QString GlobalDeviceListPath(const QString& programDir) {
    const QString path = programDir + QStringLiteral("/devicelist.ini");
    const QString existing = FindPathIgnoringCase(path);
    // A file whose name differs only in case is reused; when none is found the plain path is
    // returned, so a new file is created with that name.
    return existing.isEmpty() ? path : existing;
}

void LoadGlobalDeviceList(TDeviceListHost& host) {
    const QString path = GlobalDeviceListPath(host.ProgramDir());
    TIniFile file;
    if (QFileInfo(path).isFile() && file.Load(path)) {
        // Reads all 257 entries, including the internal pseudo device at 256; when the file is
        // missing or cannot be loaded, the entries keep their current values.
        for (int n = 0; n < kDeviceCount; ++n) ReadGlobalEntry(file, n, host);
    }
    host.GlobalDeviceList().GlobalDeviceListChanged = false;
}

bool SaveGlobalDeviceList(TDeviceListHost& host) {
    TGlobalDeviceList& list = host.GlobalDeviceList();
    if (!list.GlobalDeviceListChanged)
        return true;
    const QString timeText = DateTimeToText(host.Clock().WallNow());
    QStringList errors;
    TFilesToWrite files;
    if (TIniFile* global = files.Open(GlobalDeviceListPath(host.ProgramDir()), errors)) {
        global->WriteString(QStringLiteral("LastUpdate"), QStringLiteral("Time"), timeText);
        // Stops before ksBusAddrInternal, so the pseudo device's entry is never written, although
        // loading reads it.
        for (int n = 0; n < ksBusAddrInternal; ++n)
            WriteDevice(*global, files, n, timeText, host, errors);
        files.WriteAll(errors);
    }
    if (!errors.isEmpty()) {
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Write_IniFile")) +
                       QLatin1Char('\r') + errors.join(QLatin1Char('\r')));
        // The changed flag stays set here, so the next call writes everything again.
        return false;
    }
    list.GlobalDeviceListChanged = false;
    host.UpdateToolBars();
    return true;
}

}  // namespace orvane
