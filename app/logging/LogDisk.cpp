/*
 * Implements the log disk with POSIX calls. Both append methods share one path: open, fstat,
 * write, and on a failed write cut the file back to its size from before, so a failed append
 * leaves no partial line. Replacing a whole file goes through QSaveFile, and reading goes through
 * QFile. SystemLogDisk returns one function-local static instance, built on first use.
 */
#include "logging/LogDisk.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

// Loops because write may store fewer bytes than asked. A call interrupted by a signal (EINTR) is
// retried; any other error, or a write of zero bytes, ends with false.
bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool Append(const QString& path, const QByteArray& bytes, int flags, bool sync) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        return false;
    // The size taken here is the cut-back point. After a failed write, ftruncate restores it, and
    // its own result is ignored because the append has already failed.
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        ::close(fd);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok)
        (void)::ftruncate(fd, before.st_size);
    if (ok && sync)
        ok = ::fdatasync(fd) == 0;
    // close runs even after a failed write or sync, so the descriptor is always released; a
    // failing close also fails the append.
    return ::close(fd) == 0 && ok;
}

class TSystemLogDisk : public TLogDisk {
public:
    bool AppendExisting(const QString& path, const QByteArray& bytes, bool sync) override {
        return Append(path, bytes, 0, sync);
    }
    bool AppendCreating(const QString& path, const QByteArray& bytes) override {
        return Append(path, bytes, O_CREAT, false);
    }
    bool WriteAtomic(const QString& path, const QByteArray& bytes) override {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    std::optional<QByteArray> ReadAll(const QString& path) override {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
};

}  // namespace

TLogDisk& SystemLogDisk() {
    static TSystemLogDisk disk;
    return disk;
}

}  // namespace orvane
