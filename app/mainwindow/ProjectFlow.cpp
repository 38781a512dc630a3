/*
 * Runs the project's life cycle for the main window: new, open, switch, save and save as. Each
 * path first asks whether to keep changes, then clears the old project and loads or writes through
 * the XML reader on the project host. The window is told to hide, show, repaint or rebuild along
 * the way. WorkingOnProject is set for the length of a load, and a save refuses while it is set;
 * Modified is reset after each load and after each successful save.
 */
#include "mainwindow/ProjectFlow.h"

#include "devices/AddressResolution.h"
#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/FileDialogs.h"
#include "devices/GlobalDeviceListFile.h"
#include "platform/MessageBoxes.h"
#include "project/ProjectFileNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace orvane {

namespace {

// A project with this name has no file yet, so saving it goes through the dialog.
const QString kUntitled = QStringLiteral("Untitled");

QString Text(const char* key) {
    return GetLanguageText(QString::fromLatin1(key));
}

QString LoadTimeText(const QElapsedTimer& timer) {
    return QStringLiteral("\n") + Text("Msg_Load_Time") + QLatin1Char(' ') +
           QString::number(double(timer.elapsed()) / 1000.0, 'f', 2);
}

}  // namespace

// The host receives the element operations only after they are built, and a refused project level
// clears the window's selector selection.
TProjectFlow::TProjectFlow(TStandaloneDeviceListHost& devices, const TCurrentUser& user, TElementHost& screen,
                           TProjectWindow& window, QString projectDir)
    : devices_(devices),
      window_(window),
      projectDir_(std::move(projectDir)),
      host_(devices, devices.Active, devices.Passive, user),
      xml_(host_),
      elements_(devices.Active, devices.Passive, host_.SharedLists, Undo, screen) {
    host_.SetElements(&elements_);
    host_.LevelRefused = [this] { window_.ClearSelectorSelection(); };
}

// Requests stop before the tables are cleared. Afterwards no device is active for the project and
// no file is the save target.
void TProjectFlow::ClearProject() {
    window_.StopRequests();
    ProjectFile.clear();
    host_.Modified = false;
    host_.Level = 0;
    window_.ScrollToOrigin();
    host_.HistorySettings = THistorySettings{};
    elements_.Clear();
    for (int n = 0; n < kDeviceCount; ++n)
        devices_.DeviceList()[n].ProjectActive = false;
    host_.Work = TSetData{};
}

// Returns true when there is nothing to save, when the user answers No, or when Yes leads to a
// successful save; Cancel or a failed save gives false. With SkipInteraction set, the answer is
// Yes without showing a box.
bool TProjectFlow::AskProjectChanged() {
    if (!host_.Modified)
        return true;
    const int answer =
        SkipInteraction ? int(mrYes)
                        : MessageBoxes().ShowMessageModal(Text("Msg_Project_Changed"), mtConfirmation,
                                                          mbYes | mbNo | mbCancel);
    if (answer == mrYes)
        return SaveProject();
    return answer == mrNo;
}

bool TProjectFlow::NewProject() {
    if (!AskProjectChanged())
        return false;
    ClearProject();
    ProjectFile = kUntitled;
    window_.OpenProjectPreferences();
    return true;
}

bool TProjectFlow::OpenProjectByDialog() {
    if (!AskProjectChanged())
        return false;
    const std::optional<QString> chosen = FileDialogs().OpenFile(
        {Text("Msg_Open_Project"),
         QStringLiteral("XML Project files (*.xml)|*.xml|Project files (*.ppf)|*.ppf|All files (*.*)|*.*"),
         QStringLiteral("xml"), projectDir_});
    if (!chosen)
        return false;
    window_.ClearSelectorSelection();
    const bool loaded = OpenProject(*chosen);
    // A legacy project is offered for saving as XML.
    if (loaded && IsLegacyProjectName(*chosen))
        host_.Modified = true;
    return loaded;
}

// Returns an empty result when the user keeps the old project. Otherwise it returns true plus
// whether the load succeeded, and the load time in seconds, to two decimals, is added to the
// progress.
TProjectFlow::TSwitch TProjectFlow::SwitchTo(const QString& fileName) {
    if (!AskProjectChanged())
        return {};
    window_.ScrollToOrigin();
    window_.StopRequests();
    QElapsedTimer timer;
    timer.start();
    const bool loaded = OpenProject(fileName);
    window_.AddProgress(LoadTimeText(timer));
    return {true, loaded};
}

bool TProjectFlow::OpenProject(const QString& fileName) {
    // The screen stays hidden while the tables are rebuilt and is shown again on every exit path.
    window_.SetScreenVisible(false);
    if (!QFileInfo::exists(fileName)) {
        ShowErrorModal(Text("Msg_Error_Project_Not_Exist"));
        window_.SetScreenVisible(true);
        window_.RepaintObjects();
        return false;
    }
    // Stays true for the whole load, and SaveProject refuses while it is set.
    WorkingOnProject = true;
    window_.AddProgress(Text("Msg_Loading_Project"));
    ClearProject();
    bool loaded = false;
    // An exception from the reader counts as a failed load.
    try {
        loaded = LoadInto(fileName);
    } catch (const std::exception&) {
        ShowErrorModal(QStringLiteral("Error in openproject"));
    }
    if (!loaded)
        ClearProject();  // nothing half-read stays on screen or becomes a save target
    // After a load, successful or not, nothing counts as unsaved.
    host_.Modified = false;
    WorkingOnProject = false;
    window_.SetScreenVisible(true);
    window_.RepaintObjects();
    return loaded;
}

bool TProjectFlow::LoadInto(const QString& fileName) {
    // ProjectFile is set only after the files are read, so a failed read leaves no save target.
    if (!xml_.LoadProjectFiles(fileName))
        return false;
    ProjectFile = fileName;
    LoadDeviceListParams(devices_, QStringLiteral("OpenProject"));
    window_.ProjectLoaded();
    window_.CheckButtonLevels();
    ResolveConfirmedDevices();
    return true;
}

// Devices confirmed before the project came (switching, or a search that finished
// first) are not checked again: their watches are resolved here, then planned.
void TProjectFlow::ResolveConfirmedDevices() {
    // Only devices with ChecksumChecked are reloaded; request planning then runs once for all of
    // them.
    for (int n = 0; n < kDeviceCount; ++n)
        if (devices_.DeviceList()[n].ChecksumChecked)
            ReloadAddresses(devices_, n, QStringLiteral("OpenProject"));
    devices_.Fill_DLL_Requests();
}

bool TProjectFlow::SaveProject(const QString& fileName) {
    if (WorkingOnProject)
        return false;
    // "Untitled", or no name at all in editor mode, goes through the dialog; in run mode, no name
    // means there is nothing to save.
    if (fileName == kUntitled || (fileName.isEmpty() && host_.EditorMode()))
        return SaveProjectAs();
    if (fileName.isEmpty())
        return false;  // nothing open
    const bool saved = xml_.SaveProjectFiles(fileName);
    if (saved) {
        // On success, the save target becomes XmlProjectName of the file that was written.
        ProjectFile = XmlProjectName(fileName);
        host_.Modified = false;
    }
    // The global device list is written whether or not the project save succeeded.
    SaveGlobalDeviceList(devices_);
    return saved;
}

bool TProjectFlow::SaveProjectAs() {
    // The dialog starts in the project directory with the current file's name.
    const QString start = QDir(projectDir_).filePath(QFileInfo(ProjectFile).fileName());
    const std::optional<QString> chosen = FileDialogs().SaveFile(
        {Text("Msg_Save_Project"), QStringLiteral("XML Project files (*.xml)|*.xml"),
         QStringLiteral("xml"), start});
    if (!chosen || chosen->isEmpty())
        return false;
    xml_.ClearRefusedTarget();
    // ProjectFile is set before the save, so it names the chosen file even when the save then
    // fails.
    ProjectFile = *chosen;
    const bool saved = SaveProject(*chosen);
    // The project list is rebuilt whether or not the save succeeded.
    window_.RebuildProjectList();
    return saved;
}

}  // namespace orvane
