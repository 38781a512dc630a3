// Recordings read back for replay: the lines a trace writes, the lines refused with their
// number, and a replay traced again giving the recording's frames, damaged ones damaged.
#include <gtest/gtest.h>

#include <sstream>

#include "line_trace.h"
#include "replay_run.h"

namespace orvane::sim {
namespace {

Recording parse(const std::string& text) {
    std::istringstream in(text);
    return parseRecording(in);
}

const Bytes kTokenToTwo = encodeFrame({0x02, 0x01, code::Token, {}});
const Bytes kReadRam = encodeFrame({0x64, 0x01, code::ReadRam, {0x00, 0x84, 0x00, 0x02}});

TEST(Recording, EveryKindOfLineAsTheTraceWritesIt) {
    const Recording recording = parse(
        "# orvane-sim line trace: 19200 baud\r\n"
        "     0.155002  DA=02 SA=01 OBJ=A9 TOKEN                    D=\r\n"
        "\n"
        "# a comment\n"
        "    12.5  DA=64 SA=01 OBJ=01 READ_RAM D=00 84 00 02\n"
        "    12.600000  bad check byte: 01 64 02 00 02 00 cd 7f\n"
        "    13  dropped after a gap: 01 64 02\n"
        "    13.000001  dropped, buffer full: 00 FF\n"
        "    14.25  A9\n");
    ASSERT_EQ(recording.baud, 19200);
    const std::vector<RecordedUnit> expected = {
        {RecordedKind::Frame, 155002, kTokenToTwo},
        {RecordedKind::Frame, 12500000, kReadRam},
        {RecordedKind::BadCheck, 12600000, {0x01, 0x64, 0x02, 0x00, 0x02, 0x00, 0xCD, 0x7F}},
        {RecordedKind::DroppedAfterGap, 13000000, {0x01, 0x64, 0x02}},
        {RecordedKind::DroppedBufferFull, 13000001, {0x00, 0xFF}},
        {RecordedKind::Byte, 14250000, {0xA9}},
    };
    EXPECT_EQ(recording.units, expected);
    EXPECT_FALSE(parse("1.0  A9\n").baud.has_value());
}

TEST(Recording, RefusesBadLinesNamingTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x.5  A9", "line 1: expected a time in seconds, found 'x.5'"},
        {"-1  A9", "line 1: expected a time in seconds"},
        {".  A9", "line 1: expected a time in seconds"},
        {"99999999999  A9", "line 1: time out of range"},
        {"2.0  A9\n1.0  A9", "line 2: the time goes backwards"},
        {"1.0  ZZ", "line 1: 'ZZ' is not a byte in hex"},
        {"1.0  A9 AA", "line 1: expected a frame, a damaged frame's bytes or one byte"},
        {"1.0", "line 1: expected a frame, a damaged frame's bytes or one byte"},
        {"1.0  bad check byte:", "line 1: expected a frame"},
        {"1.0  DA=02 OBJ=A9 D=", "line 1: a frame needs DA=, SA=, OBJ= and D="},
        {"1.0  DA=02 SA=01 OBJ=A9 TOKEN", "line 1: a frame needs DA=, SA=, OBJ= and D="},
        {"1.0  DA=02 SA=01 OBJ=A9 D=1", "line 1: '1' is not a byte in hex"},
        {"# orvane-sim line trace: fast baud", "line 1: the header names no baud"},
        {"# orvane-sim line trace: 20 baud", "line 1: the header names no baud"},
        {"# orvane-sim line trace: 99999999999 baud", "line 1: the header names no baud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "taken";
        } catch (const RecordingError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
        }
    }
}

TEST(Recording, FrameLongerThanTheLengthFieldIsRefused) {
    std::string line = "1.0  DA=02 SA=01 OBJ=A9 D=";
    for (int i = 0; i < 0x10000; ++i) {
        line += "00 ";
    }
    EXPECT_THROW(parse(line), RecordingError);
}

// The replay on a line in virtual time, traced again as the simulator traces any line.
std::string replayAndTrace(const std::string& recordingText, double speed) {
    const Recording recording = parse(recordingText);
    ReplayOptions options;
    options.speed = speed;
    ReplayBus replay(recording, options);
    std::ostringstream out;
    LineTrace trace(out, LineTrace::Style::Frames, replay.bus().line().baud);
    replay.bus().wire().observe([&](std::uint8_t byte, Micros at) { trace.byte(byte, at); });
    for (int step = 0; step < 2000 && !replay.station().finished(); ++step) {
        replay.bus().runFor(millis(1000));
    }
    replay.bus().runFor(millis(1000));
    EXPECT_TRUE(replay.station().finished());
    return out.str();
}

// Kinds and bytes of every unit: what a listener gets from the line.
std::vector<std::pair<RecordedKind, Bytes>> contents(const Recording& recording) {
    std::vector<std::pair<RecordedKind, Bytes>> units;
    for (const RecordedUnit& unit : recording.units) {
        units.emplace_back(unit.kind, unit.bytes);
    }
    return units;
}

// An answer to READ_RAM with a bad check byte, then one cut by a gap after its third byte:
// the rest starts a frame of 0xCD7F bytes that the next gap drops. (A half frame's line is
// stamped with the end of the byte after its gap; bytes last 9167 us at 1200 baud.)
const char* const kDamagedRecording =
    "# orvane-sim line trace: 1200 baud\n"
    "  1.000000  DA=64 SA=01 OBJ=01 READ_RAM D=00 84 00 02\n"
    "  1.200000  bad check byte: 01 64 02 00 02 00 CD 7F\n"
    "  2.000000  DA=64 SA=01 OBJ=01 READ_RAM D=00 84 00 02\n"
    "  2.446496  dropped after a gap: 01 64 02\n"
    "  2.554165  dropped after a gap: 00 02 00 CD 7F\n"
    "  2.600000  DA=02 SA=01 OBJ=A9 TOKEN D=\n";

TEST(Replay, TracedAgainGivesTheRecordingsFramesDamagedOnesDamaged) {
    const Recording original = parse(kDamagedRecording);
    for (const double speed : {1.0, 10.0, 1000.0}) {
        SCOPED_TRACE(speed);
        const Recording replayed = parse(replayAndTrace(kDamagedRecording, speed));
        EXPECT_EQ(contents(replayed), contents(original));
    }
}

TEST(Replay, KeepsTheRecordedSpacingAndStretchesOnlyAGapThatDroppedAHalfFrame) {
    const Recording replayed = parse(replayAndTrace(kDamagedRecording, 10.0));
    ASSERT_EQ(replayed.units.size(), 6u);
    const auto since = [&](std::size_t i) { return replayed.units[i].at - replayed.units[0].at; };
    EXPECT_EQ(since(1), millis(200));
    EXPECT_EQ(since(2), millis(1000));
    // Line time runs ten times faster than real time: the gaps of 71 ms that dropped the half
    // frames become 142 ms of real time, 1.42 s of line time.
    EXPECT_GE(since(3) - since(2), 10 * kReplayedGap);
    EXPECT_GE(since(4) - since(3), 10 * kReplayedGap);
    EXPECT_EQ(since(5) - since(4), 5 * byteTime(1200));
}

TEST(Replay, HexTraceReplaysIntoTheSameFrames) {
    std::string hex = "# orvane-sim line trace: 1200 baud\n";
    Micros at = millis(1000);
    for (const std::uint8_t byte : kReadRam) {
        hex += std::to_string(static_cast<double>(at) / 1e6) + "  " + hexBytes({&byte, 1}) + "\n";
        at += byteTime(1200);
    }
    const Recording replayed = parse(replayAndTrace(hex, 10.0));
    ASSERT_EQ(replayed.units.size(), 1u);
    EXPECT_EQ(replayed.units[0].bytes, kReadRam);
}

TEST(Replay, SummaryCountsEveryKind) {
    const Recording recording = parse(kDamagedRecording);
    ReplayOptions options;
    ReplayBus replay(recording, options);
    for (int step = 0; step < 100 && !replay.station().finished(); ++step) {
        replay.bus().runFor(millis(100));
    }
    EXPECT_EQ(replay.station().summary().text(),
              "3 frames, 3 damaged (1 with a bad check byte, 2 dropped after a gap, 0 dropped "
              "with a full buffer), 0 single bytes, 42 bytes");
}

TEST(Replay, RefusesAComNameThatLeadsToARealPort) {
    const auto folder = std::filesystem::temp_directory_path() / "orvane-replay-ports";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/dev/ttyUSB0", folder / "com3");
    std::filesystem::create_symlink("/dev/pts/99", folder / "COM4");
    EXPECT_THROW(refuseRealPort(folder, "COM3"), std::runtime_error);
    EXPECT_NO_THROW(refuseRealPort(folder, "COM4"));  // a simulator's link left behind
    EXPECT_NO_THROW(refuseRealPort(folder, "COM5"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvane::sim
