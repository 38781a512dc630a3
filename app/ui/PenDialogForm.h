// "Pen settings": colour, style and width of a chart cursor's pen with a drawn example.
// The caller puts the pen into SamplePen, shows the dialog modally and on result 1 ("Ok"
// or Enter) takes SamplePen back; "Cancel" or Escape (2) leave it as it was.
#pragma once

#include "watches/SetData.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QSpinBox;

namespace orvane {

// The x positions of the example's lines: width w gives w lines at round(area ÷ 2) − i.
std::vector<int> PenExampleLines(int areaWidth, int penWidth);

class TPenDialogForm : public QDialog {
    Q_OBJECT

public:
    enum : int { ResultOk = 1, ResultCancel = 2 };
    using TColorChooser = std::function<std::optional<TColor>(TColor current, QWidget* parent)>;

    explicit TPenDialogForm(QWidget* parent = nullptr);

    // Shows the dialog modally: 1 after "Ok" (SamplePen stored), 2 otherwise.
    int Execute();
    // The colour dialog; the platform's unless a test scripts it.
    void SetColorChooser(TColorChooser chooser) { chooseColor_ = std::move(chooser); }

    TPenData SamplePen;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;

private:
    void Panel1Click();
    void ShowColor();
    void PaintExample(QWidget& area);

    QWidget* Panel1_;
    QComboBox* ComboBoxPenStyle_;
    QSpinBox* SpinEditPenWidth_;
    QGroupBox* GroupBoxExample_;
    QWidget* PaintBoxExample_;
    TColor color_ = kColorBlack;
    bool widthChanged_ = false;
    TColorChooser chooseColor_;
};

}  // namespace orvane
