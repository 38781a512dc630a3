/*
 * Turns the library's counter block, the queue length, the last master reported and the frames
 * counted since the previous refresh into the statistics window's label texts. The caller passes
 * every value on each refresh and nothing is kept between calls. Addresses come out as two
 * upper-case hex digits, counts as plain decimal, and the cache request count also picks the load
 * level, its hint and the refresh rate.
 */
#include "bus/MMPInfoTexts.h"

#include "platform/NumberFormat.h"

namespace orvane {

namespace {

// At or above this many cache requests the load is High (drawn red); 1 to 15 is Normal, and 0
// leaves it None.
constexpr std::uint32_t kManyRequests = 16;

// Masks to the low byte and pads to two digits, so 5 gives "05" and 0x1A5 gives "A5".
QString ByteAddress(int address) {
    return QStringLiteral("%1").arg(address & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString FramesAndBytes(std::uint32_t frames, std::uint32_t bytes) {
    return QStringLiteral("%1 (%2 bytes)").arg(frames).arg(bytes);
}

}  // namespace

QString DestinationText(int destination) {
    return ByteAddress(destination);
}

TMMPInfoTexts MMPInfoTexts(const PhcStatistics& counters, std::uint32_t queueLength, int master,
                           std::uint32_t framesSinceRefresh) {
    TMMPInfoTexts texts;
    // A negative master leaves Master empty, so the label stays blank until a master has been
    // reported.
    if (master >= 0)
        texts.Master = ByteAddress(master);
    texts.Received = FramesAndBytes(counters.rxFrames, counters.rxBytes);
    texts.Sent = FramesAndBytes(counters.txFrames, counters.txBytes);
    texts.BusTimeouts = QString::number(counters.busTimeouts);
    texts.FrameTimeouts = QString::number(counters.frameTimeouts);
    texts.ByteTimeouts = QString::number(counters.byteTimeouts);
    texts.FrameRetries = QString::number(counters.frameRetries);
    texts.BusInits = QString::number(counters.busInits);
    texts.CrcErrors = QString::number(counters.crcErrors);
    texts.QueueLength = QString::number(queueLength);
    const std::uint32_t requests = counters.cacheRequests;
    texts.CacheRequests = QString::number(requests);
    if (requests >= kManyRequests) {
        texts.RequestLoad = TRequestLoad::High;
        texts.CacheRequestsHint = QStringLiteral(
            "Bus performance could be negatively affected by the current number of watches on "
            "the project screen");
    } else if (requests > 0) {
        texts.RequestLoad = TRequestLoad::Normal;
        texts.CacheRequestsHint = QStringLiteral("Bus performance should be normal");
    } else {
        texts.CacheRequestsHint =
            QStringLiteral("There are no frames scheduled to be requested.");
    }
    texts.FramesPerSecond = QString::number(framesSinceRefresh);
    // Frames per request, e.g. 48 frames with 16 requests gives "3.0 times per sec"; with no
    // requests the division is skipped and "-" is shown.
    texts.RefreshRate =
        requests == 0 ? QStringLiteral("-")
                      : FloatToFixedText(static_cast<double>(framesSinceRefresh) / requests, 1) +
                            QStringLiteral(" times per sec");
    return texts;
}

}  // namespace orvane
