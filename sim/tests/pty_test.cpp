// The simulator on real pseudo-terminals: a test plays the PC with raw reads and writes on
// the COM link, as the bus library does.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assemble.h"
#include "runner.h"

namespace orvane::sim {
namespace {

// Opens the simulator's COM link path as the PC end of the line and closes that descriptor when
// destroyed; isOpen is false when open() failed, and read and write are not meant to be used then.
class PcOnPty {
public:
    explicit PcOnPty(const std::filesystem::path& link) {
        // O_NOCTTY keeps the pty from becoming the test's controlling terminal. O_NONBLOCK lets
        // read() in this class rely on poll for waiting, and lets a write after a hang-up return
        // an error at once instead of blocking the lost-port test.
        fd_ = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0) {
            termios tio{};
            tcgetattr(fd_, &tio);
            // cfmakeraw turns off echo, line editing and byte translation so request bytes pass
            // through unchanged; CSTOPB adds a second stop bit, CLOCAL ignores modem lines and
            // CREAD enables the receiver.
            cfmakeraw(&tio);
            tio.c_cflag |= CSTOPB | CLOCAL | CREAD;
            cfsetispeed(&tio, B1200);
            cfsetospeed(&tio, B1200);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~PcOnPty() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    bool isOpen() const { return fd_ >= 0; }

    // True only if every byte went out in the one call; a short write or -1, as after a hang-up,
    // gives false, which the lost-port test reads as the port refusing.
    bool write(const Bytes& bytes) {
        return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Reads until `count` bytes came or the deadline passed.
    Bytes read(std::size_t count, std::chrono::milliseconds limit) {
        Bytes got;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{fd_, POLLIN, 0};
            // Each poll waits at most 20 ms so the deadline is checked again; a timeout, an error
            // or an event without POLLIN just loops, so a hang-up shown only as POLLHUP runs out
            // the deadline.
            if (poll(&fd, 1, 20) <= 0 || (fd.revents & POLLIN) == 0) {
                continue;
            }
            // A single read can take up to 256 bytes, so the result can hold more than count when
            // more has arrived.
            std::uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            // End of file or an error stops early, and the bytes gathered so far are returned.
            if (n <= 0) {
                break;
            }
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int fd_ = -1;
};

// Builds a scenario with one slave at 0x64 and the port COM41, runs its Runner on a thread against
// a temp folder named by the process id, and tears everything down in the destructor.
class PtyTest : public ::testing::Test {
protected:
    PtyTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("orvane-sim-test-" + std::to_string(getpid()))) {
        Scenario scenario;
        ControllerConfig slave;
        slave.address = 0x64;
        slave.checksum = 0x0000ABCD;
        StationSetup station;
        station.config = slave;
        scenario.stations.push_back(station);
        scenario.ports.push_back({"COM41", true});
        assembled_ = assemble(scenario);
        runner_ = std::make_unique<Runner>(*assembled_.bus, 1.0, folder_);
        runner_->attach(*assembled_.ports[0].second, "COM41");
        // The folder must exist before ControlSocket is made, since its socket path lies inside
        // it.
        std::filesystem::create_directories(folder_);
        commands_ = std::make_unique<ControlCommands>(*assembled_.bus, runner_.get());
        control_ = std::make_unique<ControlSocket>(folder_ / "control");
        runner_->serveControl(*control_, *commands_);
        // The loop watches stop_; the destructor sets it and joins before freeing anything the
        // loop uses.
        thread_ = std::thread([this] { runner_->run(stop_, std::chrono::minutes(5)); });
    }
    // Joining first stops the loop from using the runner, socket or commands while they are reset;
    // removing the folder also removes the link and the socket file.
    ~PtyTest() override {
        stop_ = true;
        thread_.join();
        runner_.reset();
        control_.reset();
        commands_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path link() const { return folder_ / "COM41"; }

    std::filesystem::path folder_;
    AssembledBus assembled_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<ControlCommands> commands_;
    std::unique_ptr<ControlSocket> control_;
    // Atomic because the runner thread reads it while the test thread sets it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

const Bytes kChecksumRequest{0x64, 0x0E, 0x09, 0x00, 0x00, 0xEE};
const Bytes kChecksumAnswer{0x0E, 0x64, 0x0A, 0x00, 0x04, 0x00, 0x00, 0xAB, 0xCD, 0x97};

// The PC reads its own request back before the slave's answer, so the expected bytes are the
// request followed by the answer.
Bytes echoAndAnswer() {
    Bytes expected = kChecksumRequest;
    expected.insert(expected.end(), kChecksumAnswer.begin(), kChecksumAnswer.end());
    return expected;
}

TEST_F(PtyTest, PcOnTheComLinkGetsEchoAndAnswer) {
    ASSERT_TRUE(std::filesystem::is_symlink(link()));
    PcOnPty pc(link());
    ASSERT_TRUE(pc.isOpen());
    ASSERT_TRUE(pc.write(kChecksumRequest));
    // 16 bytes is the 6-byte echo plus the 10-byte answer.
    EXPECT_EQ(pc.read(16, std::chrono::seconds(5)), echoAndAnswer());
}

TEST_F(PtyTest, LostPortComesBackUnderTheSameName) {
    {
        // The inner scope closes this descriptor before the port comes back, so the later PcOnPty
        // is a fresh open of the new link.
        PcOnPty pc(link());
        runner_->losePort("COM41");
        EXPECT_FALSE(std::filesystem::exists(link()));
        // The hang-up can reach the open slave a moment after the master closed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool refused = false;
        // Retries every 5 ms for up to 5 s until a write fails.
        while (!refused && std::chrono::steady_clock::now() < deadline) {
            refused = !pc.write(kChecksumRequest);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(refused) << "the port is gone";
        EXPECT_TRUE(pc.read(1, std::chrono::milliseconds(100)).empty());
    }
    // The link is made again under the same name, and a new PC gets the same echo and answer as on
    // a fresh port.
    runner_->returnPort("COM41");
    PcOnPty pc(link());
    ASSERT_TRUE(pc.isOpen());
    ASSERT_TRUE(pc.write(kChecksumRequest));
    EXPECT_EQ(pc.read(16, std::chrono::seconds(5)), echoAndAnswer());
}

TEST_F(PtyTest, InProcessCallsReachTheRunningBus) {
    const Bytes value{0x5A, 0xA5};
    // withBus runs the lambda on the bus the running loop holds, so the seeded RAM bytes are
    // visible to the answer that follows.
    runner_->withBus([&](Bus& bus) {
        bus.controller(0x64)->core().memories().write(MemoryType::Ram, 0x80, value);
    });
    PcOnPty pc(link());
    ASSERT_TRUE(pc.write(encodeFrame({0x64, 0x0E, code::ReadRam, {0x00, 0x80, 0x00, 0x02}})));
    // The request frame with 4 data bytes is 10 bytes long and comes back as its echo; the answer
    // carries 2 data bytes, giving 8 more, so 18 in all.
    const Bytes got = pc.read(10 + 8, std::chrono::seconds(5));
    ASSERT_EQ(got.size(), 18u);
    // The first 10 bytes are skipped because they are the echo.
    EXPECT_EQ(Bytes(got.begin() + 10, got.end()),
              encodeFrame({0x0E, 0x64, code::ReadRam + 1, value}));
}

// Sends command lines over the control socket and returns the reply lines.
std::string askControl(const std::filesystem::path& path, const std::string& lines,
                       std::size_t replies) {
    // Connects, writes every line in one call, then reads until the count of newlines reaches
    // replies, the peer closes, or 5 s pass; whatever arrived, possibly partial or empty, is
    // returned so a mismatch shows in the caller's EXPECT_EQ.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts a path longer than sun_path instead of overflowing it.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    std::string got;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::write(fd, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size())) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::count(got.begin(), got.end(), '\n') < static_cast<long>(replies) &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            char buffer[256];
            if (poll(&p, 1, 50) > 0) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                got.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    close(fd);
    return got;
}

// Two commands in one write must give two reply lines in order; lose-port and return-port over the
// socket remove and restore the link just as the in-process calls do.
TEST_F(PtyTest, ControlSocketAnswersCommandsFromTheLoop) {
    EXPECT_EQ(askControl(folder_ / "control", "peek 100 ram 0xFE 2\nlose-port COM41\n", 2),
              "ok 01 01\nok\n");
    EXPECT_FALSE(std::filesystem::exists(link()));
    EXPECT_EQ(askControl(folder_ / "control", "return-port COM41\n", 1), "ok\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link()));
}

}  // namespace
}  // namespace orvane::sim
