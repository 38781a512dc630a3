// Keeping the list-file folder: thinning list files at start-up and collecting list
// files of firmware build folders into it (the logic of the "Change List Files" dialog).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orvane {

// Lines a list file keeps when thinned: every "Label" line, every line without "$",
// and the lines naming the checksum, the ROM size or the bytes left.
QStringList StripListFileLines(const QStringList& lines, bool* removedAny = nullptr);

// Thins every "*.Lst" file of the folder (letter case ignored); a file is written back
// (atomically, in its own encoding) only when a line was removed. On a failure the error
// "Msg_Error_Read_ListFile" is shown and the remaining files are left alone.
bool StripListFiles(const QString& listFileDir,
                    const std::function<void(const QString&)>& showError);

struct TListFileCandidate {
    QString Path;
    QString Checksum;  // four characters, or empty
    bool Checked = false;
};

// The candidates of the collection dialog: every "*.lst" below the entries "*asm*" of
// the search root (the current folder cut to its first two levels), checked when a file
// of that name is already in `currentDir`/ListFiles.
std::vector<TListFileCandidate> CollectListFileCandidates(const QString& currentDir);
QString ListFileCollectionTarget(const QString& currentDir);
QString ListFileSearchRoot(const QString& currentDir);

// The checksum column: the four characters after "checksum = " in the file's last
// non-empty line, padded on the left with "0".
QString LastLineChecksum(const QStringList& lines);

// The button: checked files are copied into the target folder (replacing), the target
// copies of unchecked ones are deleted. False when a copy or delete failed.
bool ApplyListFileCollection(const std::vector<TListFileCandidate>& rows, const QString& targetDir);

}  // namespace orvane
