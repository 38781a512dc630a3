/*
 * Serves control commands over a non-blocking Unix stream socket. The constructor binds and
 * listens, and addPollFds lists the listener and every client for the caller's poll loop. serve
 * accepts new clients and answers each complete line through ControlCommands. Each client keeps
 * its unfinished input in pending between calls. A client is closed and removed when it
 * disconnects, a read or send fails, or it leaves more than 4096 bytes without a newline.
 */
#include "control_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace orvane::sim {

namespace {
constexpr std::size_t kLongestLine = 4096;
}

ControlSocket::ControlSocket(std::filesystem::path path) : path_(std::move(path)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path_.string();
    // The path plus its terminating NUL must fit in sun_path, hence the >= test.
    if (text.size() >= sizeof address.sun_path) {
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "control socket path");
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        throw std::system_error(errno, std::generic_category(), "control socket");
    }
    // Any existing file at the path is removed first, since bind fails on a path that already
    // exists.
    unlink(text.c_str());
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
        const int saved = errno;
        close(listener_);
        throw std::system_error(saved, std::generic_category(), "control socket " + text);
    }
}

ControlSocket::~ControlSocket() {
    for (const Client& client : clients_) {
        close(client.fd);
    }
    close(listener_);
    unlink(path_.c_str());
}

void ControlSocket::addPollFds(std::vector<pollfd>& fds) const {
    fds.push_back({listener_, POLLIN, 0});
    for (const Client& client : clients_) {
        fds.push_back({client.fd, POLLIN, 0});
    }
}

void ControlSocket::acceptClients() {
    while (true) {
        // Accepted sockets are non-blocking too. The loop ends at the first accept4 failure, which
        // covers both an empty queue and real errors.
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        clients_.push_back({fd, {}});
    }
}

// Reads what the client sent and answers every complete line; false when it has gone.
bool ControlSocket::serveClient(Client& client, ControlCommands& commands) {
    char buffer[512];
    while (true) {
        const ssize_t got = read(client.fd, buffer, sizeof buffer);
        // A read of zero means the peer closed; any error other than would-block also drops the
        // client.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        if (got < 0) {
            break;
        }
        client.pending.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t end;
    while ((end = client.pending.find('\n')) != std::string::npos) {
        std::string line = client.pending.substr(0, end);
        client.pending.erase(0, end + 1);
        // A trailing carriage return is dropped, so clients that send CRLF line ends get the same
        // commands.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string reply = commands.execute(line) + "\n";
        if (send(client.fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {
            return false;
        }
    }
    // This is checked only after all complete lines are answered, so the limit applies to the
    // unfinished tail alone.
    if (client.pending.size() > kLongestLine) {
        const std::string reply = "error: line too long\n";
        send(client.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        return false;
    }
    return true;
}

void ControlSocket::serve(ControlCommands& commands) {
    acceptClients();
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (serveClient(*it, commands)) {
            ++it;
        } else {
            close(it->fd);
            it = clients_.erase(it);
        }
    }
}

}  // namespace orvane::sim
