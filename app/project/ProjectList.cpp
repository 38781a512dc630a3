/*
 * Builds the project selector's list. Candidates gathers and sorts the "*.xml" files.
 * BuildProjectList then reads each header and keeps only project files. Before filtering by the
 * user's level, it gives a new number, through TProjectNumbers, to a file whose number is 0 or
 * already used in the pass, and it checks the file's key. ProjectSelectorTexts and
 * ProjectSelectorIndex turn the kept files into selector entries. GetProjectFiles runs the whole
 * rebuild and hands the result to the host. TProjectListState carries across calls whether the
 * invalid-key message may still appear.
 */
#include "project/ProjectList.h"

#include "platform/FileLookup.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace orvane {

namespace {

constexpr int kFunctionKeyEntries = 8;
const QString kProjectMask = QStringLiteral("*.xml");

// The level header of a project file without parsing its watches: the text up to the
// end of the first "ProjectSettings" is closed with "</Project>" and parsed. A file of
// another shape, where that is not well-formed, is read whole.
TProjectLevelRead ReadProjectHeader(const QString& path) {
    static const QByteArray settingsEnd = QByteArrayLiteral("</ProjectSettings>");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The cut includes the closing tag itself (end plus its length), so appending "</Project>"
        // closes the root element. A missing tag, an unreadable file or a failed parse falls
        // through to reading the whole file by path.
        const qsizetype end = bytes.indexOf(settingsEnd);
        pugi::xml_document document;
        if (end >= 0 && ParseXml(bytes.left(end + settingsEnd.size()) + QByteArrayLiteral("</Project>"), document))
            return ReadProjectLevelInfo(document);
    }
    return ReadProjectLevelInfo(path);
}

// cleanPath folds separators, "." and ".." so two spellings of one path match; letter case still
// counts.
bool SamePath(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

std::vector<TMyFile> Candidates(const TProjectListRequest& request) {
    std::vector<TMyFile> files;
    // Editor mode searches the program folder only. Otherwise each non-empty device folder is
    // searched. SearchFiles skips paths it already has, so overlapping folders give each file
    // once.
    if (request.EditorMode) {
        SearchFiles(request.ProgramDir, kProjectMask, files, request.ProgramDir);
    } else {
        for (const QString& parentDir : request.DeviceParentDirs)
            if (!parentDir.isEmpty())
                SearchFiles(parentDir, kProjectMask, files, request.ProgramDir);
    }
    // Folder names are sorted descending and file names ascending, ignoring case: files under "b"
    // come before those under "a". stable_sort keeps search order for equal names.
    std::stable_sort(files.begin(), files.end(), [](const TMyFile& a, const TMyFile& b) {
        const int byFolder = a.ParentDirName.compare(b.ParentDirName, Qt::CaseInsensitive);
        if (byFolder != 0)
            return byFolder > 0;
        return a.FileName.compare(b.FileName, Qt::CaseInsensitive) < 0;
    });
    return files;
}

// Hands out new project numbers above the highest number of every project below the
// program folder and of the candidates, counting on.
class TProjectNumbers {
public:
    // candidates_ is only a reference, so the vector must outlive the object; in BuildProjectList
    // both are locals of the same call.
    TProjectNumbers(const QString& programDir, const std::vector<TMyFile>& candidates)
        : programDir_(programDir), candidates_(candidates) {}

    // The scan runs on the first call only: if the highest number is 7, calls return 8, then 9,
    // and so on.
    int Next() {
        if (next_ == 0)
            next_ = HighestNumber() + 1;
        return next_++;
    }

private:
    int HighestNumber() const {
        // Every project below the program folder counts, as well as every candidate, so a new
        // number clashes with neither group. A file read twice does not change the maximum.
        QStringList paths = FindFilesRecursive(programDir_, kProjectMask);
        for (const TMyFile& file : candidates_)
            paths.append(file.Path);
        int highest = 0;
        for (const QString& path : paths) {
            const TProjectLevelRead read = ReadProjectHeader(path);
            if (read.Read)
                highest = std::max(highest, read.Info.ProjectID);
        }
        return highest;
    }

    QString programDir_;
    const std::vector<TMyFile>& candidates_;
    int next_ = 0;
};

QString InvalidKeyText(const QString& fileName, int userLevel) {
    return QStringLiteral("ProjectLevel from file ") + fileName +
           QStringLiteral(" not valid or not encrypted. ") +
           (userLevel > 3 ? QStringLiteral("\n\nPlease correct project levels in menu Advanced -> Edit ProjectLevels.")
                          : QStringLiteral("The screen will turned off."));
}

// A new number for a file that has none or shares one; the key is renewed when it was
// valid, an invalid one is kept as it is.
void RenumberProject(const TMyFile& file, TProjectLevelInfo& info, bool keyValid, int number) {
    // The key is made from path, level and number, so a new number needs a new key; an invalid key
    // is left invalid rather than made valid here.
    const QString key = keyValid ? MakeProjectEncryptKey(file.Path, info.ProjectLevel, number) : info.EncryptKey;
    // info changes only if the write succeeded; otherwise the old number stays and is recorded as
    // used again.
    if (WriteProjectLevelInfo(file.Path, info.ProjectLevel, key, number)) {
        info.ProjectID = number;
        info.EncryptKey = key;
    }
}

}  // namespace

TMyFile ProjectFileRecord(const QString& path, const QString& programDir) {
    TMyFile file;
    file.Found = true;
    file.Path = QFileInfo(path).absoluteFilePath();
    file.FileName = QFileInfo(path).fileName();
    // Two levels up: for ".../dev/projects/a.xml", ParentDir is ".../dev" and ParentDirName is
    // "dev", or "main" when that folder is the program folder.
    const QFileInfo parent(QFileInfo(file.Path).absolutePath());
    file.ParentDir = parent.absolutePath();
    file.ParentDirName = SamePath(file.ParentDir, QDir(programDir).absolutePath()) ? QStringLiteral("main")
                                                                                   : QFileInfo(file.ParentDir).fileName();
    return file;
}

void SearchFiles(const QString& folder, const QString& mask, std::vector<TMyFile>& list,
                 const QString& programDir) {
    // Paths already in the list are seeded first, so repeated calls append only new files.
    QSet<QString> known;
    for (const TMyFile& file : list)
        known.insert(file.Path);
    for (const QString& path : FindFilesRecursive(folder, mask)) {
        const TMyFile file = ProjectFileRecord(path, programDir);
        if (!known.contains(file.Path)) {
            known.insert(file.Path);
            list.push_back(file);
        }
    }
}

QStringList ProjectSelectorTexts(const std::vector<TMyFile>& projects) {
    // Folders are counted by full path, while the prefix shows only the last name.
    QSet<QString> folders;
    for (const TMyFile& file : projects)
        folders.insert(file.ParentDir);
    QStringList texts;
    for (const TMyFile& file : projects) {
        // Drops the four characters of ".xml": "Boiler.xml" gives "Boiler".
        QString text = file.FileName.left(file.FileName.size() - 4);
        if (folders.size() > 1)
            text = file.ParentDirName + QStringLiteral(" - ") + text;
        // texts.size() is the entry's index, so the third entry in a multi-folder list reads "F3 -
        // main - Boiler"; from the ninth on there is no prefix.
        if (texts.size() < kFunctionKeyEntries)
            text = QStringLiteral("F%1 - ").arg(texts.size() + 1) + text;
        texts.append(text);
    }
    return texts;
}

int ProjectSelectorIndex(const std::vector<TMyFile>& projects, const TMyFile& loaded) {
    const auto find = [&](auto matches) -> int {
        const auto found = std::find_if(projects.begin(), projects.end(), matches);
        return found == projects.end() ? -1 : static_cast<int>(found - projects.begin());
    };
    // An empty loaded path skips the path match.
    int index = loaded.Path.isEmpty() ? -1 : find([&](const TMyFile& f) { return SamePath(f.Path, loaded.Path); });
    if (index < 0)
        index = find([&](const TMyFile& f) {
            return f.FileName == loaded.FileName && f.ParentDirName == loaded.ParentDirName;
        });
    if (index < 0)
        index = find([&](const TMyFile& f) { return loaded.FileName.contains(f.FileName); });
    // An empty list leaves -1.
    if (index < 0 && !projects.empty())
        index = 0;
    return index;
}

TProjectList BuildProjectList(const TProjectListRequest& request, TProjectListState& state) {
    TProjectList list;
    const std::vector<TMyFile> candidates = Candidates(request);
    TProjectNumbers numbers(request.ProgramDir, candidates);
    QSet<int> usedNumbers;
    bool invalidKeyMet = false;
    for (const TMyFile& file : candidates) {
        const TProjectLevelRead read = ReadProjectHeader(file.Path);
        // Non-project files are skipped before anything is written into them.
        if (!read.IsProject)
            continue;
        TProjectLevelInfo info = read.Info;
        // The key is checked against the values as read, before any renumbering.
        const bool keyValid =
            read.Read && CheckProjectEncryptKey(file.Path, info.EncryptKey, info.ProjectLevel, info.ProjectID);
        // A file whose settings cannot be read is not written into.
        if (read.Read && (info.ProjectID == 0 || usedNumbers.contains(info.ProjectID)))
            RenumberProject(file, info, keyValid, numbers.Next());
        usedNumbers.insert(info.ProjectID);
        if (!keyValid) {
            invalidKeyMet = true;
            // Each invalid file shows its box until the user picks Ignore.
            if (!state.InvalidKeyMessageSuppressed &&
                MessageBoxes().ShowMessageModal(InvalidKeyText(file.FileName, request.UserLevel), mtWarning,
                                                mbOK | mbIgnore) == mrIgnore)
                state.InvalidKeyMessageSuppressed = true;
            // An invalid file stays only for user level 4, and even then it must pass the level
            // check below.
            if (request.UserLevel != 4)
                continue;
        }
        if (request.UserLevel < info.ProjectLevel)
            continue;
        list.ProjectsFiles.push_back(file);
    }
    // After any pass that met an invalid key, later passes show no message.
    if (invalidKeyMet)
        state.InvalidKeyMessageSuppressed = true;
    list.SelectorTexts = ProjectSelectorTexts(list.ProjectsFiles);
    list.SelectedIndex = ProjectSelectorIndex(list.ProjectsFiles, request.LoadedProject);
    return list;
}

bool GetProjectFiles(const TProjectListRequest& request, TProjectListState& state,
                     TProjectListHost& host, TProjectList& list) {
    // Returning here leaves `list` and the selector as they were.
    if (host.MessageBoxShowing())
        return false;
    host.ScrollToOrigin();
    // The list is replaced before the host is told, so the selector's entries and `list` refer to
    // the same projects.
    list = BuildProjectList(request, state);
    host.FillProjectSelector(list.SelectorTexts, list.SelectedIndex);
    host.RestartProjectLoadTimer();
    host.SaveGlobalDeviceList();
    return true;
}

}  // namespace orvane
