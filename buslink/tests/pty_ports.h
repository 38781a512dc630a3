// Pseudo-terminals linked as COM names in a temporary ports folder, for tests of the
// real library over real ports.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace buslink::testing {

// One pseudo-terminal; the test keeps the master side, the library opens the slave.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        slavePath_ = ptsname(master_);
        makeRaw(master_);
        // Raw on the slave side too, before anyone opens it through the library.
        const int slave = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        makeRaw(slave);
        ::close(slave);
    }
    ~Pty() { closeMaster(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    // The master side, to wait for what the library writes.
    int masterHandle() const { return master_; }
    void closeMaster() {
        if (master_ >= 0) {
            ::close(master_);
        }
        master_ = -1;
    }
    void write(const std::vector<uint8_t>& bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("pty write failed");
        }
    }
    // The line settings of the slave side, as the library set them.
    termios lineSettings() const {
        termios line{};
        tcgetattr(master_, &line);
        return line;
    }
    // Everything the library has written so far.
    std::vector<uint8_t> drain() const {
        std::vector<uint8_t> bytes;
        uint8_t chunk[256];
        ssize_t n;
        while ((n = ::read(master_, chunk, sizeof chunk)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

private:
    static void makeRaw(int fd) {
        termios line{};
        tcgetattr(fd, &line);
        cfmakeraw(&line);
        tcsetattr(fd, TCSANOW, &line);
    }

    int master_ = -1;
    std::string slavePath_;
};

// A temporary ports folder named by ORVANE_PORTS_DIR for the life of the object.
class PortsFolder {
public:
    PortsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ports-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        path_ = pattern;
        setenv("ORVANE_PORTS_DIR", path_.c_str(), 1);
    }
    ~PortsFolder() {
        unsetenv("ORVANE_PORTS_DIR");
        std::filesystem::remove_all(path_);
    }
    void link(const std::string& name, const std::string& target) const {
        std::filesystem::remove(path_ / name);
        std::filesystem::create_symlink(target, path_ / name);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Holds a device the way another program holding the port does.
class HeldPort {
public:
    explicit HeldPort(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (fd_ < 0 || flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            throw std::runtime_error("cannot hold " + path);
        }
    }
    ~HeldPort() { ::close(fd_); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

private:
    int fd_;
};

// Waits for a condition with a deadline (threads are involved; no fixed sleeps).
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace buslink::testing
