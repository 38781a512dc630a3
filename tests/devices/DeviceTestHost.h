// The program as the device lists see it, for tests: tables and watch lists held here,
// a session whose checksums and state a test sets, hooks that count their calls, and a
// message box that answers from a script and fails on a question nobody expected.
#pragma once

#include "devices/StandaloneDeviceListHost.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressSink.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <map>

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

// Communication runs, the user has level 4, the clock stands still; hooks count calls.
class TFakeDeviceListHost : public TStandaloneDeviceListHost {
public:
    TFakeDeviceListHost() {
        Running = true;
        Level = 4;
        SettableAddress = 100;
        ClockInUse = &clock;
    }

    TManualClock clock;
    std::map<QString, std::vector<TProjectDevice>> projectDevices;  // by file name
    QStringList comSets;
    int stops = 0, cacheRebuilds = 0, projectListRebuilds = 0, toolbarRefreshes = 0,
        projectModified = 0, projectSettingsWrites = 0, redraws = 0;

    void StopCommunication() override {
        ++stops;
        TStandaloneDeviceListHost::StopCommunication();
    }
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
