// A controller's EEPROM behind the cache on virtual time: requests and writes queue and
// are served one frame every kFrameMs; faults make answers fail as a real line does.
#pragma once

#include "maintenance/EepromBus.h"
#include "maintenance/MaintenanceHost.h"
#include "maintenance/OperationProgress.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"

#include <QByteArray>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>
#include <set>

namespace orvane::test {

class TScriptedEeprom : public TEepromBus {
public:
    static constexpr TMonotonicMs kFrameMs = 20;

    explicit TScriptedEeprom(QByteArray memory)
        : Memory(std::move(memory)), cache_(Memory.size(), '\0'), fresh_(Memory.size(), false) {}

    // The device serves queued frames that are due.
    void Tick(TMonotonicMs now);

    bool LinkUp() override { return Link; }
    bool StopCache(bool wait, bool clearMasks) override;
    void Request(int address, int length) override;
    bool ReadRange(int address, int length, std::uint8_t* buffer) override;
    bool Write(int address, int length, const std::uint8_t* data) override;
    int ItemsInQueue() override { return int(queue_.size()); }
    int FrameTimeouts() override { return Timeouts; }
    int WriteErrors() override { return Errors; }
    void ResetWriteErrors() override { Errors = 0; }

    QByteArray Memory;
    bool Link = true;
    bool Silent = false;       // reads are given up (frame time-outs)
    int NackWrites = 0;        // this many write frames are refused (-1: all)
    std::set<int> StuckBytes;  // positions that never take a write
    int BytesTakenPerWrite = -1;  // a write stores only its first so many bytes (-1: all)
    TMonotonicMs WriteFrameMs = kFrameMs;  // a write frame's time on the line, when longer
    int Timeouts = 0;
    int Errors = 0;
    int WriteFrames = 0;
    std::vector<std::pair<int, int>> WrittenRuns;  // (start, length) as the engine wrote

private:
    struct TFrame {
        bool Write = false;
        int Address = 0;
        QByteArray Data;
        int Length = 0;
    };
    void Serve(const TFrame& frame);

    QByteArray cache_;
    std::vector<bool> fresh_;
    std::deque<TFrame> queue_;
    TMonotonicMs nextFrame_ = 0;
    bool writeOnLine_ = false;  // the front write frame is being sent
};

class TRecordedOperationProgress : public TOperationProgress {
public:
    void Begin(const QString& cancelCaption) override {
        Log.clear();
        Caption = cancelCaption;
        Shown = true;
    }
    void AddLog(const QString& line) override;
    void SetRange(int maximum) override { Range = maximum; }
    void SetPosition(int position) override { Position = position; }
    bool CancelPressed() const override { return Pressed; }
    void ForgetCancel() override { Pressed = false; }
    void Finish() override { Shown = false; }

    QStringList Log;
    std::function<void(const QString&)> OnLine;  // called for every line logged
    QString Caption;
    QString PressCancelAtLine;  // Cancel is pressed when this line is logged
    bool Pressed = false;
    bool Shown = false;
    int Range = 0;
    int Position = 0;
};

class TRecordingMaintenanceHost : public TMaintenanceHost {
public:
    void PauseUpdate() override { Calls << "PauseUpdate"; }
    void ResumeUpdate() override { Calls << "ResumeUpdate"; }
    void RebuildCacheRequests() override { Calls << "RebuildCacheRequests"; }
    bool EditorMode() override { return Editor; }
    QStringList Calls;
    bool Editor = false;
};

// File dialogs answering with one path (nothing: cancelled), remembering what was asked.
class TScriptedFileDialogs : public TFileDialogs {
public:
    TScriptedFileDialogs() : previous_(SetFileDialogs(this)) {}
    ~TScriptedFileDialogs() override { SetFileDialogs(previous_); }
    TScriptedFileDialogs(const TScriptedFileDialogs&) = delete;
    TScriptedFileDialogs& operator=(const TScriptedFileDialogs&) = delete;
    std::optional<QString> OpenFile(const TFileDialogRequest& request) override {
        Requests.push_back(request);
        return Answer;
    }
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
        Requests.push_back(request);
        return Answer;
    }
    std::optional<QString> Answer;
    std::vector<TFileDialogRequest> Requests;

private:
    TFileDialogs* previous_;
};

}  // namespace orvane::test
