/*
 * Models the status bar's activity indicator: a step counter that walks three lamps back and
 * forth, and a background and hint chosen from the connection state. The counter is the only state
 * kept between redraws, and it advances only when the caller asks for a step.
 */
#include "bus/StatusIndicator.h"

namespace orvane {

namespace {

const QColor kWaitingColor(0xA3, 0xBA, 0x1E);
const QColor kBusInitColor(0xFB, 0xB9, 0x00);

// Over one round of kSteps the lamp runs from the left end to the right end and back,
// resting briefly at each end.
int LampPosition(int step) {
    // With 15 positions and 32 steps: t 0-14 gives 0-14, t 15 and 16 rest at 14, t 17-30 run from
    // 13 down to 0, t 31 rests at 0. The double modulo maps the negative steps of the trailing
    // lamps, e.g. -2 to 30.
    const int last = TStatusIndicator::kPositions - 1;
    const int t =
        ((step % TStatusIndicator::kSteps) + TStatusIndicator::kSteps) % TStatusIndicator::kSteps;
    const int half = TStatusIndicator::kSteps / 2;
    return t < half ? std::min(t, last) : std::max(0, 2 * last + 2 - t);
}

}  // namespace

QString CommunicationStoppedHint() {
    return QStringLiteral(
        "Communication stopped.\rPress the play button in the toolbar to start the "
        "communication");
}

TStatusIndicatorView TStatusIndicator::UpdateStatusIndicator(bool step,
                                                             const TStatusIndicatorInput& input) {
    if (step)
        step_ = (step_ + 1) % kSteps;
    TStatusIndicatorView view;
    view.Step = step_;
    // Each trailing lamp is one step behind the lamp before it.
    for (int lamp = 0; lamp < 3; ++lamp) view.LampPositions[lamp] = LampPosition(step_ - lamp);
    view.LampColor = input.LogFileWriting ? QColor(Qt::red) : QColor(Qt::blue);
    if (!input.Connected) {
        view.Background = kWaitingColor;
        view.Hint = CommunicationStoppedHint();
        return view;
    }
    QString first;
    if (input.BusProtocol && input.Performing_Bus_Init) {
        view.Background = kBusInitColor;
        first = QStringLiteral("Performing bus init");
    } else if (input.InputEnabled && step) {
        first = QStringLiteral("Communicating normally...");
    } else {
        view.Background = kWaitingColor;
        first = QStringLiteral("Waiting until all data is received...");
    }
    view.Hint = first + QStringLiteral("\rCommunication interface: ") + input.comInterface +
                QStringLiteral("\rCTRL+M for more info");
    return view;
}

}  // namespace orvane
