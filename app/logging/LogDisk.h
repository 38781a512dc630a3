// The disk as the disk logger thread uses it. A test puts a disk in its place that
// stalls or fails.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

class TLogDisk {
public:
    virtual ~TLogDisk() = default;
    // Appends to an existing file (never creates it); `sync` flushes it to the device.
    // After a short write the file is cut back to its size before, its last whole line.
    virtual bool AppendExisting(const QString& path, const QByteArray& bytes, bool sync) = 0;
    // Appends, creating the file when missing (the trace file).
    virtual bool AppendCreating(const QString& path, const QByteArray& bytes) = 0;
    // Replaces the whole file atomically (temporary file, then rename).
    virtual bool WriteAtomic(const QString& path, const QByteArray& bytes) = 0;
    virtual std::optional<QByteArray> ReadAll(const QString& path) = 0;
};

// The real disk (POSIX calls).
TLogDisk& SystemLogDisk();

}  // namespace orvane
