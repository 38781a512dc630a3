// The main window's watches list window: shown and hidden by its command, placed at the
// right of the window's monitor on its first opening, refreshed when the screen or the
// selection changes, and a chosen row selecting its element on the screen.
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormEditing.h"
#include "ui/WatchesListForm.h"

#include <QScreen>
#include <QTableWidget>

namespace orvane {

namespace {

TSelectedWatches SelectedModels(TMainElementHost& elements) {
    TSelectedWatches selected;
    for (TKSVisualElement* element : elements.SelectedElements()) selected.insert(&element->Model());
    return selected;
}

TKSVisualElement* ActiveWidget(TMainForm& form, const TWatchModel& model) {
    const TWatchList& active = form.ActiveElements();
    const qsizetype index = active.indexOf(const_cast<TWatchModel*>(&model));
    return index < 0 ? nullptr : form.Elements().Widgets().Find(*active[index]);
}

}  // namespace

TWatchesListForm* TMainForm::CreateWatchesList() {
    auto* list = new TWatchesListForm(this);
    list->OnChosen = [this](const TWatchModel& model) { WatchesListRowChosen(model); };
    list->OnMenu = [this](const TWatchModel& model, QPoint globalPos) {
        if (TKSVisualElement* element = ActiveWidget(*this, model))
            element->OpenMenuForLevel(globalPos);
    };
    list->OnClosed = [this] { UpdateCommands(); };
    return list;
}

void TMainForm::ShowHideWatchesList() {
    if (watchesList_->isVisible()) {
        watchesList_->hide();
    } else {
        PlaceWatchesListOnce();
        watchesList_->show();
        UpdateWatchesList();
    }
    UpdateCommands();
}

// 20 pixels inside the right edge of the window's monitor, 40 below its top, no longer
// than the main window's height less 50.
void TMainForm::PlaceWatchesListOnce() {
    if (watchesListPlaced_)
        return;
    watchesListPlaced_ = true;
    const QScreen* monitor = screen();
    if (monitor == nullptr)
        return;
    const QRect area = monitor->geometry();
    const int height = std::min(watchesList_->height(), std::max(100, this->height() - 50));
    watchesList_->resize(watchesList_->width(), height);
    watchesList_->move(area.right() - 20 - watchesList_->frameGeometry().width(), area.top() + 40);
}

void TMainForm::UpdateWatchesList() {
    if (watchesList_ == nullptr || !watchesList_->isVisible() || !elementHost_)
        return;
    const TSelectedWatches selected = SelectedModels(*elementHost_);
    watchesList_->Refresh(WatchesListRows(ActiveElements(), selected, ParseResolution(projects_->Host().ScreenResolution),
                                          projects_->WorkingOnProject),
                          WatchesListSelectedRow(ActiveElements(), selected));
}

void TMainForm::WatchesListRowChosen(const TWatchModel& model) {
    TKSVisualElement* element = ActiveWidget(*this, model);
    if (element == nullptr)
        return;
    editing_->DeselectAllElements();
    elementHost_->SelectedElements().append(element);
    element->SetBorder(true);
    editing_->UpdateSelectedObjectCoordInfo();
}

}  // namespace orvane
