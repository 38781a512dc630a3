// Operating-system side of a PC port: a pseudo-terminal whose slave the PC opens, and the
// COM name in the ports folder that leads to it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "pc_port.h"

namespace orvane::sim {

class Pty {
public:
    Pty();  // throws std::system_error
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    // The PC's settings of the port (read through the master).
    std::optional<LineSettings> settings() const;

private:
    int master_ = -1;
    std::string slavePath_;
};

// The folder of COM links: $ORVANE_PORTS_DIR, else the user's data folder + orvane/ports.
std::filesystem::path portsFolder();

// A symbolic link "COMn" -> the pty slave, removed again when the link goes.
class PortLink {
public:
    PortLink(std::filesystem::path folder, std::string name, const std::string& target);
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace orvane::sim
