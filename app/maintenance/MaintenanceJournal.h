// The record of what maintenance did to controllers, under the data folder's
// "Parameter_files": a backup of the device's EEPROM before every parameter-set write
// ("Backup/E2_<name>_<address>_<K>_<UTC yyyymmdd-hhmmss>.bin", the newest 50 per device
// kept) and one CSV line per write, clear history or restore default in "journal.csv".
#pragma once

#include "devices/DeviceRecord.h"
#include "maintenance/ParameterSetWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace orvane {

inline constexpr int kBackupsKept = 50;

struct TJournalEntry {
    QDateTime Utc;
    QString Operation;  // "parameter set write", "clear history", "restore default"
    QString Program;
    QString User;
    int Address = 0;
    QString Device;
    std::uint32_t Checksum = 0;
    QString File;
    QString Outcome;
    int Passes = 0;
    std::vector<TWrittenRun> Runs;
};

// The journal's line for an entry (no line end); fields with a comma or a quote quoted.
QString JournalLine(const TJournalEntry& entry);
// Appends the line to "<folder>/journal.csv", with a header line when the file is new.
bool AppendJournal(const QString& folder, const TJournalEntry& entry, QString* error = nullptr);

// An entry for an operation on the device at `bus` now, by the user running `program`.
TJournalEntry NewJournalEntry(const QDateTime& now, const QString& operation, const QString& program,
                              int bus, const TDeviceRecord& device);
// "Success!", "cancelled" or "failed: " and the message shown.
QString JournalOutcome(TOperationEnd end, const QString& failure);
// Appends to the journal in "Parameter_files"; a failure is shown as an error (the
// operation it records stands).
void AppendJournalOrShowError(const TJournalEntry& entry);

struct TBackupName {
    QString Device;
    int Address = 0;
    std::uint32_t Checksum = 0;
    QDateTime Utc;
};

QString BackupFileName(const TBackupName& name);
// Writes the image atomically into "<folder>/Backup", then removes the oldest backups of
// the same device and checksum beyond kBackupsKept. False when the backup is not on disk.
bool WriteBackup(const QString& folder, const TBackupName& name, const QByteArray& image);

}  // namespace orvane
