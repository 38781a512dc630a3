// Frame layout, check byte and the frame cutter.
#include <gtest/gtest.h>

#include "frame.h"
#include "frame_cutter.h"

namespace orvane::sim {
namespace {

Bytes bytesOf(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

TEST(CheckByte, MatchesKnownFrames) {
    struct Case {
        Bytes frame;  // complete, check byte last
    };
    const Case cases[] = {
        {bytesOf({0x04, 0x03, 0xA9, 0x00, 0x00, 0x97})},
        {bytesOf({0x03, 0x04, 0xAA, 0x00, 0x00, 0x37})},
        {bytesOf({0x01, 0x0E, 0x01, 0x00, 0x04, 0x01, 0x00, 0x00, 0x04, 0x2E})},
        {bytesOf({0x0E, 0x01, 0x02, 0x00, 0x02, 0x12, 0x34, 0x5B})},
        {bytesOf({0x01, 0x0E, 0xA9, 0x00, 0x00, 0x69})},
        {bytesOf({0x0E, 0x01, 0xAA, 0x00, 0x00, 0x2D})},
        {bytesOf({0x64, 0x0E, 0x09, 0x00, 0x00, 0xEE})},
        {bytesOf({0x0E, 0x64, 0x0A, 0x00, 0x04, 0x00, 0x00, 0xAB, 0xCD, 0x97})},
        {bytesOf({0x0E, 0x64, 0xF0, 0x00, 0x00, 0x87})},
        {bytesOf({0x64, 0x0E, 0x27, 0x00, 0x01, 0x0F, 0xAB})},
    };
    for (const Case& c : cases) {
        // The cutter is fed the bytes and keeps the check byte, but the Frame gets only
        // destination, source, object and data; bytes 3 and 4 are skipped, so encodeFrame must
        // rebuild them from the data length for the whole frame to match.
        const Frame frame{c.frame[0], c.frame[1], c.frame[2],
                          Bytes(c.frame.begin() + 5, c.frame.end() - 1)};
        EXPECT_EQ(encodeFrame(frame), c.frame) << objectName(frame.obj);
    }
}

TEST(ExpectedAnswer, CountsRequestedBytes) {
    // Each expected size is 5 plus the count at the end of the request: 4 gives 9 and 64 gives 69.
    // A token, or a request too short to hold a count, gives 5.
    EXPECT_EQ(expectedAnswerSize({1, 14, code::ReadRam, {0x01, 0x00, 0x00, 0x04}}), 9u);
    EXPECT_EQ(expectedAnswerSize({1, 14, code::ReadNvmem32, {0, 1, 0, 0, 0, 64}}), 69u);
    EXPECT_EQ(expectedAnswerSize({1, 14, code::Token, {}}), 5u);
    EXPECT_EQ(expectedAnswerSize({1, 14, code::ReadRam, {0x01}}), 5u);  // malformed
}

class CutterTest : public ::testing::Test {
protected:
    // Stamps byte i with start + i * step and keeps every frame the cutter completes along the
    // way.
    std::vector<CutFrame> feed(const Bytes& bytes, Micros start, Micros step) {
        std::vector<CutFrame> frames;
        Micros at = start;
        for (std::uint8_t byte : bytes) {
            if (auto cut = cutter.feed(byte, at)) {
                frames.push_back(*cut);
            }
            at += step;
        }
        return frames;
    }
    FrameCutter cutter;
};

TEST_F(CutterTest, CutsBackToBackFramesByCount) {
    Bytes line = encodeFrame({1, 14, code::Token, {}});
    const Bytes answer = encodeFrame({14, 1, 0x02, {0x12, 0x34}});
    line.insert(line.end(), answer.begin(), answer.end());
    // 9 ms between bytes stays under the byte gap, so the cut comes from the frame's own length,
    // not from a pause.
    const auto frames = feed(line, 0, millis(9));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].checkOk);
    EXPECT_TRUE(frames[1].checkOk);
    EXPECT_EQ(frames[1].frame.data, bytesOf({0x12, 0x34}));
}

TEST_F(CutterTest, GapOver71MsDropsTheHalfFrame) {
    const Bytes frame = encodeFrame({1, 14, code::ReadRam, {0, 0x80, 0, 2}});
    struct Case {
        Micros gap;
        bool kept;
    };
    // The first four bytes land at 0 to 3 ms and the rest starts at 3 ms + gap, so the pause is
    // exactly the gap. 71 ms keeps the frame and 72 ms drops it.
    for (const Case c : {Case{millis(60), true}, Case{millis(71), true}, Case{millis(72), false},
                         Case{millis(90), false}}) {
        // Without a reset, a row's dropped tail would stay as a half frame and run into the next
        // row.
        cutter.reset();
        auto first = feed(Bytes(frame.begin(), frame.begin() + 4), 0, millis(1));
        auto rest = feed(Bytes(frame.begin() + 4, frame.end()), millis(3) + c.gap, millis(1));
        EXPECT_EQ(rest.size(), c.kept ? 1u : 0u) << c.gap;
    }
}

TEST_F(CutterTest, DamagedCheckByteIsReported) {
    Bytes frame = encodeFrame({1, 14, code::Token, {}});
    // Flipping one bit of the check byte still yields a cut frame, flagged as failing and with
    // nothing left half received.
    frame.back() ^= 0x01;
    const auto frames = feed(frame, 0, 10);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames[0].checkOk);
    EXPECT_FALSE(cutter.halfReceived());
}

TEST_F(CutterTest, OverlongFrameRestartsTheReceiver) {
    // A header announcing 0xFFFF data bytes never completes inside the 4096-byte buffer.
    Bytes line = bytesOf({0x01, 0x0E, 0x03, 0xFF, 0xFF});
    // 4096 bytes, 1 µs apart, so no gap ever restarts the receiver.
    line.resize(FrameCutter::kBufferSize, 0x00);
    EXPECT_TRUE(feed(line, 0, 1).empty());
    // The whole line is held as a partial frame and none is returned.
    EXPECT_EQ(cutter.partial().size(), FrameCutter::kBufferSize);
    const Bytes token = encodeFrame({1, 14, code::Token, {}});
    // The byte after a full buffer is dropped with it; the next frame is whole again.
    feed(bytesOf({0x55}), 5000, 1);
    const auto frames = feed(token, 6000, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].checkOk);
}

}  // namespace
}  // namespace orvane::sim
