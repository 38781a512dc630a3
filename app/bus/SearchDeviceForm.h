// The device search window "Search device(s)": shows the search's texts, progress and port
// box and forwards the user's actions. The port box reacts to the user's choice only
// (activated), lists the ports again as it drops down, and tells in each item's tooltip
// which device a COM name stands for.
#pragma once

#include "bus/SearchDevice.h"

#include <QComboBox>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvane {

// A combo box that says when its list is about to drop down.
class TPortComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void AboutToDropDown();
};

class TSearchDeviceForm : public QWidget, public TSearchDeviceView {
    Q_OBJECT
public:
    TSearchDeviceForm(TBusSession& session, QWidget* parent = nullptr, TTimerFactory timers = {});
    ~TSearchDeviceForm() override;

    TSearchDevice& Search() { return search_; }
    // Runs when the window is closed or hidden (the main window reads the open project's
    // device list settings again).
    void SetOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    // TSearchDeviceView
    bool Showing() override { return isVisible(); }
    void ShowWindow() override;
    void CloseWindow() override { close(); }
    void SearchChanged() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowPorts();
    void ShowTexts();

    TSearchDevice search_;
    TPortComboBox* ComboFlatComPort = nullptr;
    QPushButton* ButtonCancelStart = nullptr;
    QLabel* LabelDevicesFound = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* LabelEstim = nullptr;
    QProgressBar* ProgressBar = nullptr;
    std::function<void()> onClosed_;
};

}  // namespace orvane
