// Copy, paste and delete on the simulator's demo bus through the real libbuslink.so: the
// pasted watches resolve their addresses and show values, deleting one of them leaves the
// others live, undo brings it back live, and the project saves and reopens unchanged.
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
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Comparable(const QByteArray& project) {
    QString text = QString::fromUtf8(project);
    text.remove(QRegularExpression(QStringLiteral("\\s*<ProjectEncryptKey>[^<]*</ProjectEncryptKey>")));
    text.remove(QRegularExpression(QStringLiteral("\\s*<[A-Za-z]+Ref />")));
    return text;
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
    const auto allGood = [&](qsizetype count) {
        return [&form, count] {
            const TWatchList& active = form->ActiveElements();
            return active.size() == count && std::all_of(active.begin(), active.end(), [](const TWatchModel* watch) {
                       return watch->Status == WatchStatus::Good;
                   });
        };
    };
    EXPECT_TRUE(WaitUntil(allGood(3), kConfirmMs));

    // Undo brings the deleted watch back live; nothing blocks entering a value.
    form->UpdateCommands();
    form->Command(TCommand::Undo).trigger();
    EXPECT_TRUE(WaitUntil(allGood(4), kConfirmMs));
    EXPECT_TRUE(WaitUntil([&] { return form->Session().State().InputEnabled; }, kConfirmMs));

    // Saved and opened again, the project writes the same file (but for the key's random
    // salt and the two spellings of a reference that is not set: empty, or absent).
    ASSERT_TRUE(form->Projects().SaveProject());
    const QByteArray saved = ReadAll(path);
    ASSERT_TRUE(form->Projects().OpenProject(path));
    EXPECT_EQ(form->ActiveElements().size(), 4);
    ASSERT_TRUE(form->Projects().SaveProject());
    EXPECT_EQ(Comparable(ReadAll(path)), Comparable(saved));
    form.reset();
}

}  // namespace
}  // namespace orvane::testing
