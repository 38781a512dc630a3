// The Preferences dialog: six pages over TPreferencesModel (Communication, RL-Bus,
// Editor, Project, Parameter config, Logging). It shows the model's values in controls
// with the model's ranges, shows only the pages the model allows, and forwards OK and
// Cancel. The caller then writes the INI file, stores the project's settings and acts on
// the changes the model reports (port, protocol, project level).
#pragma once

#include "platform/Clock.h"
#include "project/Preferences.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace orvane {

// What the dialog needs of the main window. Every function may be left empty.
struct TPreferencesFormHost {
    std::function<QStringList()> PortNames;  // the serial ports, refreshed
    QString BusLibraryVersion;
    bool FastConnectOffThisRun = false;
    std::function<void()> OpenDeviceList;
    // The background and logo colours, applied at once while the dialog is open.
    std::function<void(TColor formColor, int logoColorOffset)> ApplyColours;
    std::function<void(const QString& resolution)> ApplyResolution;
    // The colour dialog; empty: the system's.
    std::function<std::optional<TColor>(TColor current)> PickColour;
    const TClock* Clock = nullptr;  // nullptr: the system clock
};

class PreferencesForm : public QDialog {
    Q_OBJECT

public:
    PreferencesForm(TPreferencesModel& model, const TPreferencesInput& input,
                    TIniSettings& settings, TLogSettings& log, TPreferencesFormHost host,
                    QWidget* parent = nullptr);

    // Opens the model with `input` and shows the dialog; true on OK, when the model's
    // values have been applied to `settings` and `log`. Cancel puts back the log file
    // name and the colours.
    static bool Execute(TPreferencesModel& model, const TPreferencesInput& input,
                        TIniSettings& settings, TLogSettings& log, const TPreferencesFormHost& host,
                        QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeCommunicationPage();
    QWidget* MakeRLBusPage();
    QWidget* MakeEditorPage();
    QWidget* MakeProjectPage();
    QWidget* MakeParameterConfigPage();
    QWidget* MakeLoggingPage();
    QWidget* MakeLogLimitGroup(QWidget* page);
    QWidget* MakeIntervalGroup(QWidget* page);
    QWidget* MakeScheduleGroup(QWidget* page);
    void ConnectLiveChanges();

    void ShowValues();
    void ShowLoggingValues();
    void TakeValues();
    void TakeLoggingValues();
    void ShowPages();
    void RefreshPorts();
    void ShowFormColour();
    void ProtocolClick();
    void LogoOffsetChange(int value);
    void FormColourClick();
    void ChartTrackBarChange(int position);
    void ButtonBrowseClick();
    void ApplyColours();

    TPreferencesModel& model_;
    TIniSettings& settings_;
    TLogSettings& log_;
    TPreferencesFormHost host_;
    int shownLogoOffset_ = 0;

    QTabWidget* Pages_;
    QWidget* PageCommunication_;
    QWidget* PageRLBus_;
    QWidget* PageEditor_;
    QWidget* PageProject_;
    QWidget* PageParameterConfig_;
    QWidget* PageLogging_;
    // Communication
    QComboBox* ComboBoxPort_;
    QLineEdit* EditBaudrate_;
    QCheckBox* CheckBoxConnectTxToRx_;
    QRadioButton* RadioEchoProtocol_;
    QRadioButton* RadioRLBus_;
    // RL-Bus
    QComboBox* ComboBoxBusAddress_;
    QSpinBox* SpinSetDeviceAddr_;
    QCheckBox* CheckBoxFastConnect_;
    QSpinBox* SpinActiveTime_;
    QSpinBox* SpinMaxFrameLength_;
    // Editor
    QSpinBox* SpinGridSize_;
    QCheckBox* CheckBoxSnapGrid_;
    QCheckBox* CheckBoxShowGrid_;
    QPushButton* PanelFormColor_;
    QSpinBox* SpinLogoOffset_;
    QComboBox* ComboBoxResolution_;
    QSpinBox* SpinSplashTime_;
    QCheckBox* CheckBoxSound_;
    QSpinBox* SpinUndoDepth_;
    // Project
    QComboBox* ComboBoxProjectLevel_;
    QRadioButton* RadioCelsius_;
    QRadioButton* RadioFahrenheit_;
    QLineEdit* EditApplianceName_;
    QLineEdit* EditProjectName_;
    QSlider* TrackBarChartMemory_;
    QLabel* LabelChartMemory_;
    QSpinBox* SpinProjectID_;
    // Parameter config
    QPlainTextEdit* MemoSkipParameterCheck_;
    QPlainTextEdit* MemoSkipParameterWrite_;
    // Logging
    QLineEdit* EditLogFile_;
    QCheckBox* CheckBoxLimitLogging_;
    QSpinBox* SpinLogFileSize_;
    QSpinBox* SpinLogFiles_;
    QCheckBox* CheckBoxStopOnLimit_;
    QCheckBox* CheckBoxIntervalLogging_;
    QSpinBox* SpinInterval_;
    QComboBox* ComboBoxIntervalUnit_;
    QCheckBox* CheckBoxScheduled_;
    QDateTimeEdit* DateTimeScheduleStart_;
    QSpinBox* SpinScheduleDuration_;
};

}  // namespace orvane
