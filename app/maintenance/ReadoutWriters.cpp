// The two ends of a readout: the CSV file through the record parser library (whole
// records only, the ones missing counted) and the raw bytes, written beside the chosen
// name as "<name>.partial" and renamed to it only when complete.
#include "maintenance/MemoryReadout.h"

#include "lang/LanguageText.h"

#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <vector>

namespace orvane {

namespace {

// Looks up the translated text for a Latin-1 key.
QString Lang(const char* key) { return GetLanguageText(QString::fromLatin1(key)); }

QString ErrorStatus(const QString& what) {
    return QStringLiteral(": ") + Lang("Error") + QStringLiteral(" (") + what + QLatin1Char(')');
}

// Flushes the file to the disk and puts it in place of `target`.
bool CommitFile(QFile& file, const QString& target) {
    // The rename below runs only after both flush and fsync succeed; on failure the file is still
    // closed but keeps its .partial name.
    const bool flushed = file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    // On POSIX, rename replaces an existing file at target in one step.
    return flushed && std::rename(QFile::encodeName(file.fileName()).constData(),
                                  QFile::encodeName(target).constData()) == 0;
}

}  // namespace

TReadoutResult TMemoryReadout::convertArea() {
    // Starts as Failed, so every early return reports failure with the output file name.
    TReadoutResult result{TReadoutEnd::Failed, 0, job_.OutputFile};
    if (job_.OutputFile.isEmpty() || !bus_)
        return result;
    if (job_.RecordSize < 1) {
        SetStatus(QStringLiteral(": ") + Lang("Error") + QStringLiteral(" (recordsize not defined)"));
        return result;
    }
    // The list file first: when it cannot be used no CSV file is started.
    if (nvscan_.SetUsingListFile(job_.ListFile) == 0) {
        SetStatus(ErrorStatus(Lang("list file not usable:") + QLatin1Char(' ') + job_.ListFile));
        return result;
    }
    if (nvscan_.CreateCSVFile(job_.OutputFile) == 0) {
        SetStatus(ErrorStatus(Lang("cannot create") + QLatin1Char(' ') + job_.OutputFile));
        return result;
    }
    // Only whole records are parsed: Length 100 with RecordSize 32 gives 3 records at
    // StartAddress, +32 and +64, and the last 4 bytes are not read.
    const std::int64_t records = job_.Length / job_.RecordSize;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(job_.RecordSize));
    for (std::int64_t index = 0; index < records; ++index) {
        const std::int64_t address = job_.StartAddress + index * job_.RecordSize;
        SetStatus(QStringLiteral(": ") + Lang("parsing %1 bytes at %2").arg(job_.RecordSize).arg(address));
        // This loop only reads and sends no request, so a record counts as present only when the
        // bus already reports its whole range complete.
        const bool present = bus_->Read(job_.Device, address, job_.RecordSize, record.data()) ==
                             TFlashBus::kReadComplete;
        // A record missing from the bus or refused by the parser is counted rather than fatal: the
        // CSV keeps the others and the result turns Incomplete.
        if (!present || nvscan_.AddEntry(record.data(), unsigned(job_.RecordSize),
                                         unsigned(job_.EntrySize)) == 0)
            ++result.RecordsLeftOut;
    }
    // When closing fails, the result stays Failed even if every record went in.
    if (nvscan_.CloseCSVFile() == 0) {
        SetStatus(ErrorStatus(Lang("cannot write") + QLatin1Char(' ') + job_.OutputFile));
        return result;
    }
    if (result.RecordsLeftOut > 0) {
        result.End = TReadoutEnd::Incomplete;
        SetStatus(QStringLiteral(": ") + Lang("File written incompletely") +
                  QStringLiteral(" (%1 records left out)").arg(result.RecordsLeftOut));
    } else {
        result.End = TReadoutEnd::Complete;
        SetStatus(QStringLiteral(": ") + Lang("File written successfully"));
    }
    return result;
}

TReadoutResult TMemoryReadout::WriteRaw() {
    // The result names the .partial file until the commit, so a failure points at the file
    // actually on disk.
    TReadoutResult result{TReadoutEnd::Failed, 0, job_.OutputFile + QStringLiteral(".partial")};
    if (job_.OutputFile.isEmpty() || !bus_) {
        SetStatus(ErrorStatus(Lang("no output file")));
        return result;
    }
    // The generation is captured so Cancelled can tell whether this readout was cancelled while it
    // waited.
    const int generation = generation_;
    display_.Running = true;
    verifyArea(job_.StartAddress, job_.Length);
    // A cancel during verification returns before any file is created.
    if (Cancelled(generation))
        return {TReadoutEnd::Cancelled, 0, {}};
    QFile file(result.File);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        display_.Running = false;
        SetStatus(ErrorStatus(Lang("cannot create") + QLatin1Char(' ') + result.File));
        return result;
    }
    // The range is read in pieces of kRawPieceBytes: with a piece size N, a length of 2N+10 is
    // read as N, N and 10 bytes.
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(kRawPieceBytes));
    const std::int64_t end = job_.StartAddress + job_.Length;
    int requests = 0;
    for (std::int64_t address = job_.StartAddress; address < end;) {
        const std::int64_t length = std::min<std::int64_t>(kRawPieceBytes, end - address);
        SetStatus(QStringLiteral(": ") + Lang("Writing %1 bytes at %2 to file...").arg(length).arg(address));
        // Clears the previous piece's bytes before the next read fills the buffer.
        std::fill(piece.begin(), piece.end(), 0);
        if (bus_->Read(job_.Device, address, length, piece.data()) == TFlashBus::kReadComplete) {
            if (file.write(reinterpret_cast<const char*>(piece.data()), length) != length) {
                display_.Running = false;
                SetStatus(ErrorStatus(Lang("cannot write") + QLatin1Char(' ') + result.File));
                return result;
            }
            address += length;
            // The retry count is per piece: a successful read resets it.
            requests = 0;
            continue;
        }
        // After kMaxRequests requests for the same piece without its bytes, the readout fails.
        if (requests >= kMaxRequests) {
            display_.Running = false;
            SetStatus(QStringLiteral(": ") + Lang("Error reading %1 bytes at %2 from device.").arg(length).arg(address));
            return result;
        }
        SetStatus(QStringLiteral(": ") + Lang("requesting %1 bytes at %2 from device...").arg(length).arg(address));
        ++requests;
        // Asks for the piece in FrameSize chunks, then WaitFor polls Read for up to kRawRetryMs;
        // the loop reads again from the top, so a piece that arrived is written on the next pass.
        bus_->Request(job_.Device, address, length, job_.FrameSize);
        const bool arrived = WaitFor(
            [&] { return bus_->Read(job_.Device, address, length, piece.data()) == TFlashBus::kReadComplete; },
            kRawRetryMs);
        // A timeout without a cancel just requests again; a cancelled readout keeps the .partial
        // name in its result.
        if (!arrived && Cancelled(generation))
            return {TReadoutEnd::Cancelled, 0, result.File};
    }
    display_.Running = false;
    // Only a fully written file is renamed to OutputFile.
    if (!CommitFile(file, job_.OutputFile)) {
        SetStatus(ErrorStatus(Lang("cannot write") + QLatin1Char(' ') + job_.OutputFile));
        return result;
    }
    SetStatus(QStringLiteral(": ") + Lang("File written successfully"));
    return {TReadoutEnd::Complete, 0, job_.OutputFile};
}

}  // namespace orvane
