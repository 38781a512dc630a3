// The main window's placement between runs, kept where the system keeps per-user program
// settings (QSettings in the native format, organisation "Korvel", application "Orvane"):
// integer values "Left", "Top", "Width", "Height" (pixels) and "State" (0 normal,
// 1 minimised, 2 maximised).
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace orvane {

struct TWindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 800;
    int Height = 600;
    int State = 0;  // 0 normal, 1 minimised, 2 maximised
    bool operator==(const TWindowPlacement&) const = default;
};

class TPlacementStore {
public:
    // `settingsFile` empty: the user's own store; otherwise that file (tests).
    explicit TPlacementStore(const QString& settingsFile = QString());
    ~TPlacementStore();

    // Whether a placement was ever written.
    bool KeyExists() const;
    std::optional<int> ReadLeft() const;
    // The stored placement; values absent or not integers keep TWindowPlacement's.
    std::optional<TWindowPlacement> Read() const;
    // False when the store cannot be written.
    bool Write(const TWindowPlacement& placement);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace orvane
