// The list of projects offered to the user (the main window's project selector): the
// project files beside the devices' list files (or, in editor mode, every project below
// the program folder), numbered uniquely, checked against their keys and filtered by the
// user's level. Only files whose root element is "Project" count; other XML files are
// neither listed nor written.
#pragma once

#include "platform/FileSearch.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orvane {

// A found file: ParentDir is the folder two levels up from the file, ParentDirName its
// last name, or "main" when it is the program folder.
TMyFile ProjectFileRecord(const QString& path, const QString& programDir);

// Adds every file matching `mask` (letter case ignored) in `folder` and all its
// subfolders that is not in `list` yet.
void SearchFiles(const QString& folder, const QString& mask, std::vector<TMyFile>& list,
                 const QString& programDir);

struct TProjectListRequest {
    bool EditorMode = false;
    QString ProgramDir;
    // ParentDir of every device table entry whose list file was found.
    QStringList DeviceParentDirs;
    int UserLevel = 0;
    TMyFile LoadedProject;
};

// Kept for the whole run.
struct TProjectListState {
    bool InvalidKeyMessageSuppressed = false;
};

struct TProjectList {
    std::vector<TMyFile> ProjectsFiles;
    QStringList SelectorTexts;  // one per project, in order
    int SelectedIndex = -1;     // -1 when the list is empty
};

// Builds the list, repairing project numbers in the files (0, or one an earlier project
// of the pass has, gets the next number above every number found). An invalid key shows
// its message (OK, Ignore) unless suppressed; such a file is listed for level 4 only.
TProjectList BuildProjectList(const TProjectListRequest& request, TProjectListState& state);

// The selector's texts: "F1 - " … "F8 - " for the first eight, the grouping name and
// " - " when the projects lie in more than one folder, the file name without extension.
QStringList ProjectSelectorTexts(const std::vector<TMyFile>& projects);

// The entry to select for the project that is loaded: the same path; else the same file
// name and grouping name; else the first whose file name is part of the loaded one's;
// else the first.
int ProjectSelectorIndex(const std::vector<TMyFile>& projects, const TMyFile& loaded);

// What the main window does around the list.
class TProjectListHost {
public:
    virtual ~TProjectListHost() = default;
    // The message box is on screen: the list is left alone meanwhile.
    virtual bool MessageBoxShowing() const = 0;
    // Scroll the screen to 0,0 and update the coordinate fields.
    virtual void ScrollToOrigin() = 0;
    // Replace the selector's entries and select one (-1: none).
    virtual void FillProjectSelector(const QStringList& texts, int selectedIndex) = 0;
    virtual void RestartProjectLoadTimer() = 0;
    virtual void SaveGlobalDeviceList() = 0;
};

// GetProjectFiles: the whole rebuild; false when it did nothing (a message box showing).
bool GetProjectFiles(const TProjectListRequest& request, TProjectListState& state,
                     TProjectListHost& host, TProjectList& list);

}  // namespace orvane
