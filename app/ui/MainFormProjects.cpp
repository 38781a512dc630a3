// The main window's project screen and selector: the project list in the selector, the
// load timer, switching, the screen's size, repainting and fitting elements in.
#include "ui/MainForm.h"
#include "ui/MainElementHost.h"
#include "ui/MainFormEditing.h"
#include "ui/MainFormWindows.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"
#include "ui/MainFormStartUpHost.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace orvane {

namespace {

std::vector<TWatchModel*> AllElements(const TWatchList& active, const TWatchList& passive) {
    std::vector<TWatchModel*> elements(active.begin(), active.end());
    elements.insert(elements.end(), passive.begin(), passive.end());
    return elements;
}

QRect RectOf(const TSetData& record) {
    return {record.Left, record.Top, record.Width, record.Height};
}

}  // namespace

void TMainForm::GetProjectFiles() {
    startUp_->GetProjectFiles();
}

void TMainForm::FillSelector(const QStringList& texts, int selectedIndex) {
    clearingSelector_ = true;
    cbProjects_->clear();
    cbProjects_->addItems(texts);
    cbProjects_->setCurrentIndex(selectedIndex);
    clearingSelector_ = false;
}

void TMainForm::ClearSelectorSelection() {
    clearingSelector_ = true;
    cbProjects_->setCurrentIndex(-1);
    clearingSelector_ = false;
}

void TMainForm::SelectProjectEntry(int index) {
    if (index < 0 || index >= cbProjects_->count())
        return;
    if (cbProjects_->currentIndex() == index) {
        startUp_->LoadedProject.Path.clear();  // choosing the shown entry reloads it
        LoadProjectTimer_->start();
        return;
    }
    cbProjects_->setCurrentIndex(index);  // its change starts the load timer
}

// The entry of the project shown before, after a refused switch.
void TMainForm::SelectLoadedEntry() {
    const std::vector<TMyFile>& projects = startUp_->ProjectList.ProjectsFiles;
    int index = -1;
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (!startUp_->LoadedProjectPrev.Path.isEmpty() && projects[i].Path == startUp_->LoadedProjectPrev.Path)
            index = int(i);
    clearingSelector_ = true;
    cbProjects_->setCurrentIndex(index);
    clearingSelector_ = false;
}

void TMainForm::LoadProjectTimerTimer() {
    try {
        const std::vector<TMyFile>& projects = startUp_->ProjectList.ProjectsFiles;
        const int index = cbProjects_->currentIndex();
        if (cbProjects_->count() == 0 || index < 0 || index >= int(projects.size())) {
            if (cbProjects_->count() == 0 && projects_->ProjectOpen())
                projects_->ClearProject();
            startUp_->LoadedProject.Path.clear();
            return;
        }
        ScrollToOrigin();
        const TMyFile chosen = projects[std::size_t(index)];
        if (chosen.Path == startUp_->LoadedProject.Path)
            return;
        startUp_->LoadedProject = chosen;
        const TProjectFlow::TSwitch result = projects_->SwitchTo(chosen.Path);
        if (result.Loaded) {
            startUp_->LoadedProjectPrev = chosen;
            if (!canStart_)  // connected: the screen updates again
                SetUpdateTimerEnabled(true);
            lifeHost_->LoadLogo();
        } else if (!result.Accepted || projects_->ProjectOpen()) {
            // Refused, or the file was gone: the shown project stays, and its entry.
            startUp_->LoadedProject = startUp_->LoadedProjectPrev;
            SelectLoadedEntry();
        } else {
            startUp_->LoadedProjectPrev = TMyFile{};  // nothing is open now
            ClearSelectorSelection();
        }
        UpdateCommands();
    } catch (const std::exception&) {
        ShowErrorModal(QStringLiteral("Error in TMainForm.LoadProjectTimerTimer"));
    }
}

void TMainForm::ProjectModified() {
    projects_->Host().Modified = true;
}

// The devices of the new project hear the PC's address (or the unlock) in 3 s, so that
// its values can be written without waiting for the next 20 s round.
void TMainForm::ProjectLoaded() {
    windows_->ProjectLoaded();
    ResumeLoggingAfterRestart();
    editing_->MoveAllPassiveElementsToBackground();
    if (!Session().Comm().Connected)
        return;
    Session().RLCheckTimer().SetInterval(3000);
    Session().RLCheckTimer().SetEnabled(true);
}

// The first project after a restart that had logging on continues its log; the restart's
// flags are spent either way.
void TMainForm::ResumeLoggingAfterRestart() {
    TStartUp& life = *startUp_;
    if (!life.AutoRestartLogOn)
        return;
    life.AutoRestartLogOn = false;
    life.AutoRestartFastGraphicUpdate = false;
    if (windows_->ResumeLoggingAfterRestart())
        statusBar_->Panel(2).setText(QStringLiteral("Opened logfile: ") + Projects().Host().LogSettings().LogFile);
}

void TMainForm::AddProgress(const QString& text) {
    statusBar_->Panel(3).setToolTip(text);
}

void TMainForm::ScrollToOrigin() {
    screen_->ScrollToOrigin();
    for (QLineEdit* field : coordinates_)
        field->clear();
}

void TMainForm::SetScreenVisible(bool visible) {
    screen_->setVisible(visible);
}

std::vector<QRect> TMainForm::ElementRects() const {
    std::vector<QRect> rects;
    for (const TWatchModel* element : AllElements(program_->Devices().Active, program_->Devices().Passive))
        rects.push_back(RectOf(element->DataRecord));
    return rects;
}

void TMainForm::RepaintObjects() {
    screen_->RepaintObjects(ElementRects());
    UpdateWatchesList();
}

// The project's size: the frame the window adds is none here, as the screen is the
// scroll box itself.
void TMainForm::CalcResolution() {
    const TResolution resolution = ParseResolution(projects_->Host().ScreenResolution);
    screen_->SetExtents(orvane::CalcResolution(resolution, TScreenFrame{}), resolution.infinity_Y());
    RepaintObjects();
}

void TMainForm::UpdateWatchesColors() {
    elementHost_->Widgets().UpdateWatchesColors(ActiveElements(), PassiveElements());
}

void TMainForm::CheckButtonLevels(int userLevel) {
    try {
        const std::vector<TWatchModel*> elements = AllElements(ActiveElements(), PassiveElements());
        const QString resolutionText = projects_->Host().ScreenResolution;
        const TFitPlan plan = PlanFitting(ElementRects(), ParseResolution(resolutionText));
        const bool move = plan.AnyOutside && userLevel == 4 && !projects_->SkipInteraction &&
                          MessageBoxes().ShowMessageCustom(FitQuestion(resolutionText), mtConfirmation,
                                                           mbYes | mbNo, QString()) == mrYes;
        setMinimumSize(600, 600);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            TWatchModel& element = *elements[i];
            if (move && plan.NewPlaces[i]) {
                element.DataRecord.Left = plan.NewPlaces[i]->x();
                element.DataRecord.Top = plan.NewPlaces[i]->y();
                screen_->ElementChanged(element, false);
            }
            if (QWidget* widget = screen_->WidgetOf(element); widget && IsLevelGatedButton(element.DataRecord.WatchType))
                widget->setEnabled(userLevel >= element.DataRecord.UserLevel);
        }
    } catch (const std::exception&) {
        ShowErrorModal(QStringLiteral("Error in CheckButtonLevels"));
    }
}

}  // namespace orvane
