/*
 * Thins list files in place and gathers list files from firmware build folders into the list-file
 * folder. StripListFiles sends each "*.Lst" file through StripOneFile, which filters its lines
 * with StripListFileLines and rewrites the file only when a line went. Collection takes two calls.
 * CollectListFileCandidates builds one row per found file, with its LastLineChecksum and a check
 * mark by file name. ApplyListFileCollection then copies or deletes according to those rows.
 */
#include "devices/ListFileMaintenance.h"

#include "lang/LanguageText.h"
#include "platform/FileLookup.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace orvane {

namespace {

bool KeepsLine(const QString& line) {
    // A "Label" line stays even with "$" in it. Other lines with "$" stay only when they name the
    // checksum, ROM size or bytes left, in any letter case. So "AB $12" is dropped.
    if (line.startsWith(QLatin1String("Label")) || !line.contains(QLatin1Char('$')))
        return true;
    return line.contains(QLatin1String("checksum"), Qt::CaseInsensitive) ||
           line.contains(QLatin1String("Rom Size"), Qt::CaseInsensitive) ||
           line.contains(QLatin1String("Bytes Left"), Qt::CaseInsensitive);
}

bool StripOneFile(const QString& path) {
    auto content = ReadTextFile(path);
    if (!content)
        return false;
    bool removed = false;
    const QStringList kept = StripListFileLines(SplitLines(content->text), &removed);
    // Nothing removed means the file is not written, so its bytes and modification time stay as
    // they were.
    if (!removed)
        return true;
    content->text = JoinLines(kept, *content);
    return WriteTextFile(path, *content);
}

bool CopyReplacing(const QString& source, const QString& target) {
    QFile in(source);
    // QSaveFile replaces the target only on commit(). A short write skips commit through &&, so
    // the old target stays.
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    return out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace

QStringList StripListFileLines(const QStringList& lines, bool* removedAny) {
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString& line : lines) {
        if (KeepsLine(line))
            kept.append(line);
    }
    if (removedAny)
        *removedAny = kept.size() != lines.size();
    return kept;
}

bool StripListFiles(const QString& listFileDir,
                    const std::function<void(const QString&)>& showError) {
    const QStringList files =
        QDir(listFileDir)
            .entryList({QStringLiteral("*.Lst")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        // The first file that cannot be read or written ends the loop, and files after it in name
        // order are not thinned.
        if (!StripOneFile(QDir(listFileDir).filePath(name))) {
            if (showError)
                showError(GetLanguageText(QStringLiteral("Msg_Error_Read_ListFile")));
            return false;
        }
    }
    return true;
}

QString ListFileCollectionTarget(const QString& currentDir) {
    return QDir(currentDir).filePath(QStringLiteral("ListFiles"));
}

QString ListFileSearchRoot(const QString& currentDir) {
    const QStringList steps =
        QDir::cleanPath(currentDir).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Keeps the first two path levels, e.g. "/work/team/fw/build" gives "/work/team". A shorter
    // path stays whole, and "/" gives "/".
    return QLatin1Char('/') + steps.mid(0, 2).join(QLatin1Char('/'));
}

QString LastLineChecksum(const QStringList& lines) {
    for (qsizetype i = lines.size(); i-- > 0;) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QLatin1String marker("checksum = ");
        const qsizetype at = lines[i].indexOf(marker, 0, Qt::CaseInsensitive);
        // Only the last non-empty line counts: without the marker the result is empty, even when
        // an earlier line has one.
        if (at < 0)
            return {};
        const QString text = lines[i].mid(at + marker.size(), 4).trimmed();
        // Up to four characters are taken, trimmed and padded on the left, e.g. "Checksum = 3F"
        // gives "3F" and then "003F".
        return (QStringLiteral("0000") + text).right(4);
    }
    return {};
}

std::vector<TListFileCandidate> CollectListFileCandidates(const QString& currentDir) {
    QSet<QString> present;
    for (const QString& path :
         FindFilesRecursive(ListFileCollectionTarget(currentDir), QStringLiteral("*.lst"))) {
        // Names are compared lowercased and from any depth below the target, so "A.LST" in a
        // subfolder checks "a.lst".
        present.insert(QFileInfo(path).fileName().toLower());
    }
    std::vector<TListFileCandidate> rows;
    const QDir root(ListFileSearchRoot(currentDir));
    for (const QString& entry :
         root.entryList({QStringLiteral("*asm*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString& path :
             FindFilesRecursive(root.filePath(entry), QStringLiteral("*.lst"))) {
            const auto content = ReadTextFile(path);
            rows.push_back({path, content ? LastLineChecksum(SplitLines(content->text)) : QString(),
                            present.contains(QFileInfo(path).fileName().toLower())});
        }
    }
    return rows;
}

bool ApplyListFileCollection(const std::vector<TListFileCandidate>& rows,
                             const QString& targetDir) {
    bool ok = QDir().mkpath(targetDir);
    // Rows are applied in order, so of two rows with one file name the later decides what stays in
    // the target.
    for (const TListFileCandidate& row : rows) {
        // A file of the same name in another letter case is the same file to the user.
        QString target = QDir(targetDir).filePath(QFileInfo(row.Path).fileName());
        if (const QString existing = FindPathIgnoringCase(target); !existing.isEmpty())
            target = existing;
        if (row.Checked) {
            // The call comes before "&& ok", so each row is still copied or deleted after an
            // earlier failure, and ok only records that one happened.
            ok = CopyReplacing(row.Path, target) && ok;
        } else if (QFileInfo::exists(target)) {
            ok = QFile::remove(target) && ok;
        }
    }
    return ok;
}

}  // namespace orvane
