// A main window as the elements see it: a selection, the editor's switches and the undo
// records the elements add.
#pragma once

#include "UiApplication.h"
#include "elements/ElementWidgets.h"
#include "elements/VisualElementHost.h"

#include <deque>

#include <vector>

namespace orvane::testing {

// First base of a fixture whose members are widgets: the application comes before them.
struct TWithApplication {
    TWithApplication() { UiApplication(); }
};

struct TUndoEntry {
    int Group;
    QString Description;
    QString Changed;
    TSetData Record;
};

// A model of `type` at `rect`, kept in `models` (whose elements never move).
template <typename TModels>
TWatchModel& AddModel(TModels& models, const QString& type, QRect rect,
                      const QString& description = {}) {
    TWatchModel& model = models.emplace_back();
    model.DataRecord.WatchType = type;
    model.DataRecord.Description = description;
    model.DataRecord.Left = rect.x();
    model.DataRecord.Top = rect.y();
    model.DataRecord.Width = rect.width();
    model.DataRecord.Height = rect.height();
    return model;
}

class TElementTestHost : public TVisualElementHost {
public:
    QList<TKSVisualElement*>& SelectedElements() override { return selected; }
    bool EditOn() override { return editOn; }
    int UserLevel() override { return userLevel; }
    int GridSize() override { return gridSize; }
    bool SnapGrid() override { return snapGrid; }
    TScreenBounds ScreenBounds() override { return bounds; }
    int GetLastUndoGroup() override { return lastGroup; }
    void AddUndoRecord(int group, const QString& description, TWatchModel&,
                       const QString& changed, const TSetData& record) override {
        undo.push_back({group, description, changed, record});
    }
    void MarkModified() override { ++modified; }
    TInputState InputState() override { return input; }
    void OpenValueInput(TWatchModel& element) override { opened = &element; }
    void ButtonClicked(TWatchModel& element) override { clicked = &element; }
    QString ProjectDir() override { return projectDir; }
    void ScrollToOrigin() override { ++scrolledToOrigin; }
    void PopupMenuCommand(TPopupMenuKind menu, const QString& entry, bool checked,
                          TKSVisualElement& element) override {
        commands << QStringLiteral("%1 %2 %3")
                        .arg(menu == TPopupMenuKind::Object ? "object" : "run", entry)
                        .arg(checked);
        (void)element;
    }
    TDisplayUnits Units() override { return units; }

    QList<TKSVisualElement*> selected;
    bool editOn = true;
    int userLevel = 4;
    int gridSize = 1;
    bool snapGrid = false;
    TScreenBounds bounds{0, 2000, 0, 2000};
    int lastGroup = 6;
    std::vector<TUndoEntry> undo;
    int modified = 0;
    TInputState input{true, true, false};
    TWatchModel* opened = nullptr;
    TWatchModel* clicked = nullptr;
    QString projectDir;
    TDisplayUnits units;
    int scrolledToOrigin = 0;
    QStringList commands;
};

// A screen with its host, the element widgets and the models they draw.
struct TElementScreen : TWithApplication {
    QWidget screen;
    TElementTestHost host;
    TElementWidgets widgets{host, screen};
    std::deque<TWatchModel> models;
};

}  // namespace orvane::testing
