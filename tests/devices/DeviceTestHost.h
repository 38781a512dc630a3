// The program as the device lists see it, for tests: tables and watch lists held here,
// a session whose checksums and state a test sets, hooks that count their calls, and a
// message box that answers from a script and fails on a question nobody expected.
#pragma once

#include "devices/DeviceListHost.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressSink.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <memory>

namespace orvane::test {

class TScriptedMessageBoxes : public TMessageBoxes {
public:
    TScriptedMessageBoxes() : previous_(SetMessageBoxes(this)) {}
    ~TScriptedMessageBoxes() override {
        SetMessageBoxes(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) never asked for";
    }

    void Answer(int result) { answers_.push_back(result); }

    void ShowMessage(const QString& text, int, int) override { Shown << text; }
    int ShowMessageModal(const QString& text, int, int buttons) override {
        Shown << text;
        Buttons.push_back(buttons);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
            return mrBoxBusy;
        }
        const int result = answers_.front();
        answers_.pop_front();
        return result;
    }
    int ShowMessageCustom(const QString& text, int dlgType, int buttons, const QString&) override {
        return ShowMessageModal(text, dlgType, buttons);
    }

    QStringList Shown;
    std::vector<int> Buttons;

private:
    TMessageBoxes* previous_;
    std::deque<int> answers_;
};

class TRecordedProgress : public TProgressSink {
public:
    TRecordedProgress() : previous_(SetProgressSink(this)) {}
    ~TRecordedProgress() override { SetProgressSink(previous_); }
    void Open(const QString&) override {}
    void AddLog(const QString& line) override { Log << line; }
    void SetPosition(int) override {}
    void Close() override {}
    QStringList Log;

private:
    TProgressSink* previous_;
};

class TFakeDeviceListHost : public TDeviceListHost {
public:
    // The tables are large: kept on the heap.
    std::unique_ptr<TDeviceTable> devices = std::make_unique<TDeviceTable>();
    std::unique_ptr<TGlobalDeviceList> global = std::make_unique<TGlobalDeviceList>();
    TWatchList active, passive;
    std::map<int, std::uint32_t> checksums;
    int protocol = 1;
    bool editor = false;
    bool running = true;
    std::uint32_t settableAddress = 100;
    bool checkAllWatches = true;
    bool workingOnProject = false;
    int userLevel = 4;
    QString programDir, projectFolder, projectsFolder;
    TManualClock clock;
    std::map<QString, std::vector<TProjectDevice>> projectDevices;
    QStringList comSets;
    int stops = 0, cacheRebuilds = 0, projectListRebuilds = 0, toolbarRefreshes = 0,
        projectModified = 0, projectSettingsWrites = 0, redraws = 0;

    std::uint32_t DeviceChecksum(int busAddress) override {
        const auto found = checksums.find(busAddress);
        return found == checksums.end() ? 0 : found->second;
    }
    int Protocol() override { return protocol; }
    bool EditorMode() override { return editor; }
    QString ProgramDir() override { return programDir; }
    void StopCommunication() override {
        ++stops;
        running = false;
    }
    TDeviceTable& DeviceList() override { return *devices; }
    TGlobalDeviceList& GlobalDeviceList() override { return *global; }
    const TWatchList& ActiveElements() override { return active; }
    const TWatchList& PassiveElements() override { return passive; }
    bool CommunicationRunning() override { return running; }
    std::uint32_t SettableDeviceAddress() override { return settableAddress; }
    bool CheckAllWatchesInListFile() override { return checkAllWatches; }
    void SetCheckAllWatchesInListFile(bool check) override { checkAllWatches = check; }
    bool WorkingOnProject() override { return workingOnProject; }
    int UserLevel() override { return userLevel; }
    QString ProjectFolder() override { return projectFolder; }
    QString ProjectsFolder() override { return projectsFolder; }
    TClock& Clock() override { return clock; }
    void Fill_DLL_Requests() override { ++cacheRebuilds; }
    void GetProjectFiles() override { ++projectListRebuilds; }
    void UpdateToolBars() override { ++toolbarRefreshes; }
    void ProjectModified() override { ++projectModified; }
    void ApplyComSets(const QString& text) override { comSets << text; }
    std::vector<TProjectDevice> XMLReadDeviceListSettings(const QString& file) override {
        return projectDevices[QFileInfo(file).fileName()];
    }
    void WriteProjectSettings() override { ++projectSettingsWrites; }
    void RedrawWatch(const TWatchModel&) override { ++redraws; }
};

// A temporary data folder with helpers for the files a test puts there.
class TDataFolder {
public:
    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    QString Root() const { return dir_.path(); }

    QString Write(const QString& relative, const QByteArray& bytes) const {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    QString Read(const QString& relative) const {
        QFile file(Path(relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace orvane::test
