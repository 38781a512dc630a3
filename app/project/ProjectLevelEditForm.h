// The project-level window: one row per listed project with its number and level. Only
// those two columns are edited (through their masks); bad numbers and levels are drawn
// red, changed levels lime, and "Apply changes + close" writes new levels, numbers and
// keys into the project files.
#pragma once

#include "project/ProjectLevels.h"

#include <QDialog>

class QProgressBar;
class QPushButton;
class QTableWidget;

namespace orvane {

class ProjectLevelEditForm : public QDialog {
    Q_OBJECT

public:
    ProjectLevelEditForm(const std::vector<TMyFile>& projectsFiles, TOpenProjectLevel& openProject,
                         QWidget* parent = nullptr);

    // "Advanced" / "Edit ProjectLevels/ProjectID", shown modally: true when the changes
    // were applied (the open project's level and number may have changed).
    static bool Execute(const std::vector<TMyFile>& projectsFiles, TOpenProjectLevel& openProject,
                        QWidget* parent = nullptr);

    const TProjectLevelsModel& Model() const { return model_; }

public slots:
    // The window cannot be closed while applying.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    void CellEdited(int row, int column);
    void CursorMoved(int row, int column);
    void RefreshCells();
    void ButtonApplyClick();
    void SetApplying(bool applying);

    TProjectLevelsModel model_;
    TOpenProjectLevel& openProject_;
    QTableWidget* StringGridProjects_;
    QProgressBar* ProgressBar_;
    QPushButton* ButtonApply_;
    QPushButton* ButtonCancel_;
};

}  // namespace orvane
