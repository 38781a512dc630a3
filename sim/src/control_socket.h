// A Unix-domain stream socket that takes control commands, one per line, from any number
// of clients and answers each with one line.
#pragma once

#include <poll.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control.h"

namespace orvane::sim {

class ControlSocket {
public:
    explicit ControlSocket(std::filesystem::path path);  // throws std::system_error
    ~ControlSocket();
    ControlSocket(const ControlSocket&) = delete;
    ControlSocket& operator=(const ControlSocket&) = delete;

    // Descriptors to wait on.
    void addPollFds(std::vector<pollfd>& fds) const;
    // Accepts clients, reads their lines and answers them; never blocks.
    void serve(ControlCommands& commands);

private:
    struct Client {
        int fd;
        std::string pending;
    };
    void acceptClients();
    bool serveClient(Client& client, ControlCommands& commands);

    std::filesystem::path path_;
    int listener_ = -1;
    std::vector<Client> clients_;
};

}  // namespace orvane::sim
