// The activity indicator at the right end of the status bar, as a model: three lamps that
// move back and forth, their colour, the background that tells the state of the
// communication, and the hint. The form draws it: a bitmap kWidth pixels wide and as high
// as the status bar minus 8, with a grey frame, the lamps kLampWidth pixels wide.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace orvane {

struct TStatusIndicatorInput {
    bool Connected = false;
    bool BusProtocol = true;
    bool Performing_Bus_Init = false;
    bool InputEnabled = false;
    bool LogFileWriting = false;  // lamps red instead of blue
    QString comInterface;
};

struct TStatusIndicatorView {
    int Step = 0;                        // 0-31
    std::array<int, 3> LampPositions{};  // each 0-14, the leading lamp first
    QColor LampColor;
    std::optional<QColor> Background;  // nothing: the status bar's own colour
    QString Hint;                      // lines separated by "\r"
};

class TStatusIndicator {
public:
    static constexpr int kPositions = 15;
    static constexpr int kLampWidth = 6;
    static constexpr int kWidth = (kLampWidth + 1) * kPositions + 4;  // 109
    static constexpr int kSteps = 32;

    // The indicator after one redraw; `step` advances the lamps by one.
    TStatusIndicatorView UpdateStatusIndicator(bool step, const TStatusIndicatorInput& input);

private:
    int step_ = 0;
};

// The hint when communication is stopped (also the status bar's hint then).
QString CommunicationStoppedHint();

}  // namespace orvane
