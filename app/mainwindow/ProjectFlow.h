// The project flows of the main window: clearing, New, Open through the dialog, switching
// to a project of the selector, opening, saving and Save as, and the question about
// unsaved changes. The window only answers TProjectWindow; the rules are here.
//
// Nothing half-loaded stays open: a load that fails or is refused leaves an empty screen
// with no file to save into. Cancel at the question and a failed save are refusals.
#pragma once

#include "devices/StandaloneDeviceListHost.h"
#include "mainwindow/MainProjectHost.h"
#include "project/XMLProject.h"
#include "watches/WatchElements.h"

#include <QString>

namespace orvane {

// What the flows ask of the main window.
class TProjectWindow {
public:
    virtual ~TProjectWindow() = default;
    virtual void ScrollToOrigin() = 0;
    virtual void SetScreenVisible(bool visible) = 0;
    virtual void RepaintObjects() = 0;
    virtual void CheckButtonLevels() = 0;
    // The update cycle's cache requests stop; its pending write and the input dialog go.
    virtual void StopRequests() = 0;
    virtual void ClearSelectorSelection() = 0;
    // The project list is built again (after Save as).
    virtual void RebuildProjectList() = 0;
    virtual void OpenProjectPreferences() = 0;
    // A project loaded: the bus check timer restarts.
    virtual void ProjectLoaded() = 0;
    virtual void AddProgress(const QString& text) = 0;
};

// Where the elements' undo records go: the undo manager plugs in here (none: dropped).
class TUndoRelay : public TUndoSink {
public:
    TUndoSink* Target = nullptr;
    void AddUndoRecord(int group, const QString& description, TWatchModel& element,
                       const QString& changed, const TSetData& record) override {
        if (Target)
            Target->AddUndoRecord(group, description, element, changed, record);
    }
    void ElementDeleted(TWatchModel& element) override {
        if (Target)
            Target->ElementDeleted(element);
    }
    void ElementsCleared() override {
        if (Target)
            Target->ElementsCleared();
    }
};

class TProjectFlow {
public:
    TProjectFlow(TStandaloneDeviceListHost& devices, const TCurrentUser& user, TElementHost& screen,
                 TProjectWindow& window, QString projectDir);
    TProjectFlow(const TProjectFlow&) = delete;
    TProjectFlow& operator=(const TProjectFlow&) = delete;

    TMainProjectHost& Host() { return host_; }
    TXMLProject& Xml() { return xml_; }
    TWatchElements& Elements() { return elements_; }

    void ClearProject();
    // New (editor): false when the user kept the changed project.
    bool NewProject();
    // Open through the file dialog; true when a project loaded.
    bool OpenProjectByDialog();
    bool OpenProject(const QString& fileName);
    bool SaveProject(const QString& fileName);
    bool SaveProject() { return SaveProject(ProjectFile); }
    bool SaveProjectAs();
    // The changed question: true to go on (nothing changed, No, or Yes and saved).
    bool AskProjectChanged();
    // Switching to a project of the selector: false when the user kept the shown one.
    // `Loaded` tells whether the new one opened.
    struct TSwitch {
        bool Accepted = false;
        bool Loaded = false;
    };
    TSwitch SwitchTo(const QString& fileName);

    bool Modified() const { return host_.Modified; }
    bool ProjectOpen() const { return !ProjectFile.isEmpty(); }

    QString ProjectFile;  // "Untitled" for a new project, empty when none is open
    bool WorkingOnProject = false;
    bool SkipInteraction = false;
    TUndoRelay Undo;

private:
    bool LoadInto(const QString& fileName);
    void ResolveConfirmedDevices();

    TStandaloneDeviceListHost& devices_;
    TProjectWindow& window_;
    QString projectDir_;
    TMainProjectHost host_;
    TXMLProject xml_;
    TWatchElements elements_;
};

}  // namespace orvane
