// Copy, paste and delete on the simulator's demo bus through the real libbuslink.so: the
// pasted watches resolve their addresses and show values, and deleting one of them
// leaves the others live.
#include "bus/SessionFixture.h"  // QString in test messages
#include "devices/DeviceTestHost.h"
#include "e2e/SimulatedBus.h"

#include "elements/VisualElement.h"
#include "platform/DataFolders.h"
#include "polling/WatchStatus.h"
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"
#include "ui/MainElementHost.h"
#include "ui/MainForm.h"
#include "ui/MainFormClipboard.h"
#include "watches/WatchTypes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace orvane::testing {
namespace {

QString TwoWatchProject(const QString& files) {
    const QString path = QFileInfo(files + QStringLiteral("/Projects/Copy.xml")).absoluteFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    TStandaloneProjectHost project;
    project.User = 4;
    for (int i = 0; i < 2; ++i) {
        TSetData record;
        record.WatchType = WatchType::RamValue;
        record.BusAddress = kBoiler;
        record.Reference = QStringLiteral("RL_PC_ADDR");
        record.Description = QStringLiteral("PC address %1").arg(i);
        record.Left = 10 + 200 * i;
        record.Top = 10;
        record.Width = 160;
        record.Height = 24;
        project.CreateElement(record);
    }
    return TXMLProject(project).SaveProjectFiles(path) ? path : QString();
}

TEST(ClipboardOnDemoBus, PastedWatchesGoLiveAndStayLiveWhenOneIsDeleted) {
    TSimulatedBus bus;
    ASSERT_TRUE(bus.Start(QStringLiteral("demo")));
    UiApplication();
    SetDataDir(bus.Files());
    test::TScriptedMessageBoxes boxes;
    auto form = std::make_unique<TMainForm>(TMainFormOptions{{LibraryDir(), bus.Files()}, nullptr, {}});
    form->show();
    form->Start();
    TDeviceTable& devices = form->Session().Data().DeviceList;
    ASSERT_TRUE(WaitUntil([&] { return !form->SearchForm().isVisible(); }, kSearchMs));
    ASSERT_TRUE(WaitUntil([&] { return devices[kBoiler].ChecksumChecked; }, kConfirmMs));
    const QString path = TwoWatchProject(bus.Files());
    ASSERT_TRUE(form->Projects().OpenProject(path));
    form->Life().User = TCurrentUser{QStringLiteral("Editor"), 4, true};
    form->UpdateEditorMode();

    TMainElementHost& host = form->Elements();
    for (TWatchModel* watch : form->ActiveElements()) {
        host.SelectedElements().append(host.Widgets().Find(*watch));
    }
    host.UpdateSelectedObjectCoordInfo();
    form->Command(TCommand::Copy).trigger();
    form->Command(TCommand::Paste).trigger();
    ASSERT_EQ(form->ActiveElements().size(), 4);
    ASSERT_EQ(host.SelectedElements().size(), 2);
    TWatchModel& kept = host.SelectedElements()[1]->Model();
    TKSVisualElement* gone = host.SelectedElements()[0];
    DeselectAllElements(host);
    host.SelectedElements().append(gone);
    host.UpdateSelectedObjectCoordInfo();
    form->Clipboard().DeleteClick();

    ASSERT_EQ(form->ActiveElements().size(), 3);
    EXPECT_TRUE(kept.AddressLoaded);
    // The screen is read afresh each time: the event loop runs between the looks.
    const auto allGood = [&] {
        const TWatchList& active = form->ActiveElements();
        return active.size() == 3 && std::all_of(active.begin(), active.end(), [](const TWatchModel* watch) {
                   return watch->Status == WatchStatus::Good;
               });
    };
    EXPECT_TRUE(WaitUntil(allGood, kConfirmMs));
    form.reset();
}

}  // namespace
}  // namespace orvane::testing
