// The Qt application object the event-loop tests need, made once per test program.
#pragma once

#include <QCoreApplication>

namespace orvane::testing {

inline QCoreApplication& QtApplication() {
    static int argc = 1;
    static char name[] = "orvane_bus_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

}  // namespace orvane::testing
