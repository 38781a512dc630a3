/*
 * Finds and reads the list file of one bus address. LoadListFile checks the address, fills the
 * internal address without a file, and asks the host for the device checksum. ChooseListFile then
 * picks among three candidates, each probed by GetListFileCheckSum for its checksum line.
 * ReadListFile parses the chosen file into the target record. Throughout, the host takes progress,
 * messages, confirmations and communication stops.
 */
#include "devices/ListFileReader.h"

#include "devices/ListFileParser.h"
#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/FileLookup.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace orvane {

namespace {

const QString kCr = QStringLiteral("\r");

TDateTime ModificationTime(const QString& path) {
    return ToDateTime(QFileInfo(path).lastModified());
}

void LoadInternalDevice(TDeviceRecord& device) {
    device.RamList = {QStringLiteral("SettableDeviceAddress=0")};
    device.E2PromList.clear();
    device.BitList.clear();
}

TListFile Candidate(const QString& name, const QString& programDir, bool debugFile) {
    TListFile candidate = GetListFileCheckSum(name, programDir);
    candidate.DebugFile = debugFile;
    return candidate;
}

QString FileNamePart(const QString& path) {
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(native).fileName();
}

// Chooses among the file named after the checksum (A), the configured file (G) and the
// configured name searched anywhere (N). Empty when none may be used.
std::optional<TListFile> ChooseListFile(const TDeviceRecord& device, int busAddress,
                                        std::uint32_t deviceChecksum, TListFileHost& host) {
    // Eight upper-case hex digits name file A, e.g. 0x1A2B gives "00001A2B.lst".
    const QString hex =
        QString::number(deviceChecksum, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    // A list file carries four hex digits, so only the low 16 bits of the device checksum are
    // compared.
    const std::uint32_t expected = deviceChecksum & 0xFFFF;
    const QString configured = host.GlobalListFile(busAddress);
    const TListFile a = Candidate(hex + QStringLiteral(".lst"), host.ProgramDir(), false);
    const TListFile g = Candidate(configured, host.ProgramDir(), true);
    const TListFile n = Candidate(FileNamePart(configured), host.ProgramDir(), true);
    TListFile chosen = a;
    // A wins whenever it was found; G and N are tried only in editor mode. Example: G found with
    // 1111 and N with 1A2B while the device expects 1A2B gives N.
    if (!a.Found && host.EditorMode()) {
        chosen = g;
        if (g.Found && g.ListFileChecksum != expected && n.ListFileChecksum == expected)
            chosen = n;
    }
    if (chosen.Found)
        return chosen;
    // Reached when no found file was chosen. N is then offered, and a checksum mismatch needs the
    // user's confirmation; a refusal stops communication.
    if (n.Found) {
        if (n.ListFileChecksum != expected &&
            !host.Confirm(GetLanguageText(QStringLiteral("Msg_Checksum_Not_Found")) + kCr +
                          GetLanguageText(QStringLiteral("Msg_Use_Debug_Listfile")) +
                          QLatin1Char(' ') + FileNamePart(device.ListFile))) {
            host.StopCommunication();
            return std::nullopt;
        }
        return n;
    }
    host.StopCommunication();
    // The message shows only the last four hex digits, the part a list file can match.
    host.ShowError(GetLanguageText(QStringLiteral("Msg_Checksum_Not_Found")) + kCr +
                   QStringLiteral("BusAddr = ") + QString::number(busAddress) +
                   QStringLiteral(", Checksum = ") + hex.right(4) + kCr + kCr +
                   GetLanguageText(QStringLiteral("Msg_Communication_Stop")));
    return std::nullopt;
}

}  // namespace

TListFile GetListFileCheckSum(const QString& fileName, const QString& programDir) {
    TListFile result;
    // Found is set only once the file opened and had a checksum line. LastModified is already set
    // once the search finds it.
    result.MyFile = SearchFile(fileName, programDir);
    if (!result.MyFile.Found)
        return result;
    result.LastModified = ModificationTime(result.MyFile.Path);
    QFile file(result.MyFile.Path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    if (const auto checksum = ChecksumFromBytes(file.readAll())) {
        result.ListFileChecksum = *checksum;
        result.Found = true;
    }
    return result;
}

bool ReadListFile(const QString& path, TDeviceRecord& device, bool* rlTagsSeen, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only opening can fail here; the parse reports no failure.
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A UTF-8 byte-order mark is cut off and the entries decoded as UTF-8. Without one they are
    // read as Windows-1252.
    const bool utf8 = bytes.startsWith(kUtf8ByteOrderMark);
    const TListFileParse parse =
        ParseListFileBytes(QByteArrayView(bytes).sliced(utf8 ? 3 : 0),
                           utf8 ? TTextEncoding::Utf8WithBom : TTextEncoding::Windows1252, device);
    if (rlTagsSeen)
        *rlTagsSeen = parse.RlTagsSeen;
    device.ListFileDate = ModificationTime(path);
    return true;
}

bool LoadListFile(TDeviceTable& devices, int busAddress, const QString& callerTag,
                  TListFileHost& host) {
    // Addresses 0 through ksBusAddrInternal inclusive are accepted. The internal address gets a
    // fixed RAM table and no file.
    if (busAddress < 0 || busAddress > ksBusAddrInternal)
        return false;
    DebugTrace(QStringLiteral("LoadListFile(%1) from %2").arg(busAddress).arg(callerTag));
    // No geometry of an earlier file outlives a load, whatever its outcome.
    ResetListFileGeometry(devices[busAddress]);
    if (busAddress == ksBusAddrInternal) {
        LoadInternalDevice(devices[busAddress]);
        return true;
    }
    const std::uint32_t checksum = host.DeviceChecksum(busAddress);
    // Zero means the device gave no checksum: the load fails without a message or a stop.
    if (checksum == 0)
        return false;
    const auto chosen = ChooseListFile(devices[busAddress], busAddress, checksum, host);
    if (!chosen)
        return false;
    // With protocol 0 the tables go to the record at index 0, though the choice used the record
    // and configured file of busAddress.
    const int target = host.Protocol() == 0 ? 0 : busAddress;
    TDeviceRecord& device = devices[target];
    host.SetProgress(0);
    host.AddProgressLog(GetLanguageText(QStringLiteral("Msg_Loading_ListFile")) +
                        QStringLiteral(" device addr: ") + QString::number(target));
    // The tables are emptied before the checksum check, so a file with checksum 0 leaves the
    // target without symbols.
    device.RamList.clear();
    device.E2PromList.clear();
    device.BitList.clear();
    if (chosen->ListFileChecksum == 0) {
        host.StopCommunication();
        host.ShowError(GetLanguageText(QStringLiteral("Msg_Error_Checksum")) + kCr + kCr +
                       GetLanguageText(QStringLiteral("Msg_Communication_Stop")));
        return false;
    }
    // Set before reading, so a failed read still leaves the chosen file in the record.
    device.MyListFile = *chosen;
    bool rlTags = false;
    if (!ReadListFile(chosen->MyFile.Path, device, &rlTags)) {
        host.AddProgressLog(GetLanguageText(QStringLiteral("Msg_Not_Ok")));
        return false;
    }
    // Reload tags need an XRAM write size of at least 4. Raising it is reported to the host as a
    // change of the global device list.
    if (rlTags && device.writeXRamSize < 4) {
        device.writeXRamSize = 4;
        host.GlobalDeviceListChanged();
    }
    for (int percent : {20, 50, 80, 90, 100}) host.SetProgress(percent);
    // Only the configured file is watched for changes, however its path is written.
    if (!IsSameFile(chosen->MyFile.Path, device.ListFile))
        device.ListFileDate = -1.0;
    return true;
}

}  // namespace orvane
