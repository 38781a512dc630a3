// "Error log": the viewer of an error-log CSV file, its time stamps and error numbers in a
// two-column grid (at most 300 rows, see ErrorLogFile.h).
#pragma once

#include <QDialog>

class QTableWidget;

namespace orvane {

class TErrorLog : public QDialog {
    Q_OBJECT
public:
    explicit TErrorLog(QWidget* parent = nullptr);

    // Loads the file, deletes it when asked, and shows the window modally.
    void ShowLogModal(const QString& fileName, bool doDeleteFile);
    // The loading part of it (tests look at the grid without the modal loop).
    void LoadLog(const QString& fileName, bool doDeleteFile);
    QTableWidget& Grid() { return *grid_; }

protected:
    // The mouse wheel scrolls one row per notch.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitColumns();

    QTableWidget* grid_;
};

}  // namespace orvane
