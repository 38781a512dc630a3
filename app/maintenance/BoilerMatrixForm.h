// "Boiler Matrix": edits the project's boiler matrix in a grid of rows 1-255, with a
// drop-down over the cell being edited, Ctrl+C / Ctrl+V / Delete on cells, Save, Export and
// Import. The window shows and forwards; MatrixEditor.h holds the rules.
#pragma once

#include "maintenance/MatrixEditor.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QTableWidget;

namespace orvane {

class TBoilerMatrixForm : public QDialog {
    Q_OBJECT
public:
    // `save` writes the project settings once the table is stored; `projectDir` is where
    // Export and Import start.
    TBoilerMatrixForm(TMatrixList& matrix, const TDeviceTable& devices,
                      std::function<void(const QString& caller)> save, QString projectDir,
                      QWidget* parent = nullptr);

    // Fills the grid from the table (what showing the window does).
    void Fill();
    QTableWidget& Grid() { return *grid_; }
    QComboBox& ComboBoxSelect() { return *combo_; }
    TMatrixGrid GridCells() const;
    void SetGridCells(const TMatrixGrid& cells);
    QStringList BusAddressList;
    QString Copystring;

    bool Save1Click();
    void ButtonCloseClick();  // "Save + close"
    void DeleteRowClick();
    void ClearClick();
    void ExportClick();
    void ImportClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu();
    void PlaceCombo(int row, int column);
    void ComboLeft();
    bool Store(const QString& caller);

    TMatrixList& matrix_;
    const TDeviceTable& devices_;
    std::function<void(const QString&)> save_;
    QString projectDir_;
    QTableWidget* grid_;
    QComboBox* combo_;
    int comboRow_ = -1;
    int comboColumn_ = -1;
    bool comboTouched_ = false;  // the user typed or chose in the drop-down
};

}  // namespace orvane
