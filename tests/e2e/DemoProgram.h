// The program on the simulator's demo bus, shared by the suites that run one program for
// all their rows: the simulator started, the device search done, the demo project open.
#pragma once

#include "e2e/SimulatedBus.h"

#include "platform/DataFolders.h"
#include "ui/MainForm.h"
#include "ui/ReadyScreenshot.h"

#include <QDir>

namespace orvane::testing {

// Starts the demo bus and the program on it and opens the demo project; false (with the
// failures added) when a step does not finish in time.
inline bool StartDemoProgram(TSimulatedBus*& bus, TMainForm*& form) {
    bus = new TSimulatedBus;
    if (!bus->Start(QStringLiteral("demo"))) {
        ADD_FAILURE() << "the simulator did not start";
        return false;
    }
    SetDataDir(bus->Files());
    form = new TMainForm(TMainFormOptions{{LibraryDir(), bus->Files()}, nullptr, {}});
    form->show();
    form->Start();
    TMainForm& program = *form;
    if (!WaitUntil([&] { return !program.SearchForm().Search().searching && TReadyScreenshot::Ready(program); },
                   kSearchMs)) {
        ADD_FAILURE() << "the device search did not finish";
        return false;
    }
    const bool opened = form->Projects().OpenProject(CopyDemoProject(bus->Files() + QStringLiteral("/Projects")));
    EXPECT_TRUE(opened);
    return opened;
}

// One program on the demo bus for all rows of a suite.
class DemoProgramSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartDemoProgram(bus_, form_)); }
    static void TearDownTestSuite() {
        delete form_;
        form_ = nullptr;
        delete bus_;
        bus_ = nullptr;
    }

    static inline TSimulatedBus* bus_ = nullptr;
    static inline TMainForm* form_ = nullptr;
};

}  // namespace orvane::testing
