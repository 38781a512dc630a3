// Unloading the library while a connection runs: the worker is stopped and joined
// before the code goes away, and the port is released.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "buslink.h"
#include "pty_ports.h"

namespace buslink::testing {
namespace {

bool portIsFree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return free;
}

TEST(Unload, StopsTheRunningConnectionAndReleasesThePort) {
    PortsFolder ports;
    Pty pty;
    ports.link("COM3", pty.slavePath());

    void* library = dlopen(BUSLINK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto online = reinterpret_cast<decltype(&phcOnline)>(dlsym(library, "phcOnline"));
    ASSERT_NE(online, nullptr);
    ASSERT_NE(online(32 + 3), 0u);
    ASSERT_TRUE(eventually([&] { return !portIsFree(pty.slavePath()); }));

    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(dlopen(BUSLINK_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
    EXPECT_TRUE(portIsFree(pty.slavePath()));
}

}  // namespace
}  // namespace buslink::testing
