/*
 * Keeps the maintenance journal and the EEPROM backups. NewJournalEntry fills the common fields,
 * the caller adds file, outcome, passes and runs, and AppendJournal writes JournalLine's CSV text
 * with CRLF line ends. WriteBackup saves an image under a name built from device, address,
 * checksum tail and UTC time. It then prunes older files that share the same stem.
 */
#include "maintenance/MaintenanceJournal.h"

#include "lang/LanguageText.h"
#include "maintenance/ParameterImage.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace orvane {

namespace {

const QString kJournalHeader = QStringLiteral(
    "utc,operation,program,user,address,device,checksum,file,outcome,passes,runs");

QString CsvField(const QString& text) {
    // Only fields that contain a comma, a quote or a line break are quoted, and inner quotes are
    // doubled: a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// "0010:AABB>CCDD" per run, joined by blanks.
QString RunsText(const std::vector<TWrittenRun>& runs) {
    QStringList parts;
    for (const TWrittenRun& run : runs)
        parts << QStringLiteral("%1:%2>%3")
                     .arg(run.Start, 4, 16, QLatin1Char('0'))
                     .arg(QString::fromLatin1(run.Old.toHex()), QString::fromLatin1(run.New.toHex()))
                     .toUpper();
    return parts.join(QLatin1Char(' '));
}

QString UtcStamp(const QDateTime& utc) {
    return utc.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

}  // namespace

QString JournalLine(const TJournalEntry& entry) {
    const QStringList fields{
        entry.Utc.toUTC().toString(Qt::ISODate),
        entry.Operation,
        entry.Program,
        entry.User,
        QString::number(entry.Address),
        entry.Device,
        QStringLiteral("%1").arg(entry.Checksum, 8, 16, QLatin1Char('0')).toUpper(),
        entry.File,
        entry.Outcome,
        QString::number(entry.Passes),
        RunsText(entry.Runs)};
    QStringList quoted;
    for (const QString& field : fields) quoted << CsvField(field);
    return quoted.join(QLatin1Char(','));
}

bool AppendJournal(const QString& folder, const TJournalEntry& entry, QString* error) {
    QFile file(QDir(folder).filePath(QStringLiteral("journal.csv")));
    // The header goes in only when the file is missing or empty, so later appends never repeat it.
    const bool fresh = !file.exists() || file.size() == 0;
    QByteArray text;
    if (fresh)
        text += kJournalHeader.toUtf8() + "\r\n";
    text += JournalLine(entry).toUtf8() + "\r\n";
    // The append succeeds only if the file opens for appending, every byte is written and the
    // flush succeeds. errorString comes from whichever step failed.
    const bool ok = file.open(QIODevice::Append) && file.write(text) == text.size() && file.flush();
    if (!ok && error != nullptr)
        *error = file.errorString();
    return ok;
}

TJournalEntry NewJournalEntry(const QDateTime& now, const QString& operation, const QString& program,
                              int bus, const TDeviceRecord& device) {
    TJournalEntry entry;
    entry.Utc = now.toUTC();
    entry.Operation = operation;
    entry.Program = program;
    entry.User = SystemInfo().UserName();
    entry.Address = bus;
    entry.Device = device.DeviceName;
    entry.Checksum = device.DeviceCheckedChecksum;
    return entry;
}

QString JournalOutcome(TOperationEnd end, const QString& failure) {
    switch (end) {
        case TOperationEnd::Success: return QStringLiteral("Success!");
        case TOperationEnd::Cancelled: return QStringLiteral("cancelled");
        // Any end other than Success or Cancelled is reported as a failure.
        default: return QStringLiteral("failed: ") + failure;
    }
}

void AppendJournalOrShowError(const TJournalEntry& entry) {
    const QString folder = ParameterFilesDir();
    // An empty folder skips the append, and the message then shows just "journal.csv".
    if (folder.isEmpty() || !AppendJournal(folder, entry))
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_E2prom_File")) + QStringLiteral("\r\n") +
                       QDir(folder).filePath(QStringLiteral("journal.csv")));
}

QString BackupFileName(const TBackupName& name) {
    return QStringLiteral("E2_%1_%2_%3_%4.bin")
        .arg(name.Device)
        .arg(name.Address)
        .arg(ChecksumTail(name.Checksum), UtcStamp(name.Utc));
}

bool WriteBackup(const QString& folder, const TBackupName& name, const QByteArray& image) {
    QDir backups(QDir(folder).filePath(QStringLiteral("Backup")));
    if (!backups.mkpath(QStringLiteral(".")) ||
        !SaveParameterImage(backups.filePath(BackupFileName(name)), image))
        return false;
    // The stem is the name without its last "_" part, the time stamp. The pattern therefore
    // matches backups of the same device, address and checksum tail, and name order puts the
    // oldest first. Those are removed until 50 remain.
    const QString stem = BackupFileName(name).section(QLatin1Char('_'), 0, -2);
    // The time stamps sort like the times they name.
    QStringList same = backups.entryList({stem + QStringLiteral("_*-*.bin")},
                                         QDir::Files, QDir::Name);
    while (same.size() > kBackupsKept) backups.remove(same.takeFirst());
    return true;
}

}  // namespace orvane
