// Copy in one program, paste in another: two processes of the main window on one X
// display (a private Xvfb), the clipboard between them owned by the copying one.
#include "ClipboardRig.h"

#include "bus/EventWaiter.h"

#include "ui/MainFormClipboard.h"
#include "watches/WatchTypes.h"

#include <QAction>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace orvane::testing {
namespace {

constexpr int kProgramMs = 60'000;

QString Self() {
    return QCoreApplication::applicationFilePath();
}

// This test program again, running only `test` (a disabled one) on the same display.
QProcess* StartRole(const QString& test, QObject* parent, const QStringList& prefix = {}) {
    auto* program = new QProcess(parent);
    program->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program->setProcessEnvironment(environment);
    const QStringList arguments{"--gtest_also_run_disabled_tests",
                                "--gtest_filter=ClipboardAcrossPrograms." + test};
    if (prefix.isEmpty())
        program->start(Self(), arguments);
    else
        program->start(prefix.first(), prefix.mid(1) + QStringList{Self()} + arguments);
    return program;
}

// Waits with the event loop running, so that this program answers clipboard requests.
bool Finished(QProcess& program) {
    return TEventLoopWaiter(SystemClock()).WaitUntil([&] { return program.state() == QProcess::NotRunning; },
                                                    kProgramMs);
}

TEST(ClipboardAcrossPrograms, WatchesCopiedInOneProgramPasteInAnother) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    UiApplication();
    QObject owner;
    QProcess* copying = StartRole(QStringLiteral("DISABLED_CopySide"), &owner,
                                  {xvfbRun, "-a", "-s", "-screen 0 1280x800x24"});
    ASSERT_TRUE(Finished(*copying));
    const QString output = QString::fromLocal8Bit(copying->readAll());
    EXPECT_EQ(copying->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pasted: FLOW, RETURN"))) << output.toStdString();
}

// The copying program: two watches copied, then the pasting program started and served.
TEST(ClipboardAcrossPrograms, DISABLED_CopySide) {
    TClipboardRig rig;
    test::TScriptedMessageBoxes boxes;
    TWatchModel& a = rig.Add(WatchType::RamValue, QStringLiteral("FLOW"), 10);
    TWatchModel& b = rig.Add(WatchType::RamValue, QStringLiteral("RETURN"), 200);
    rig.Select({&a, &b});
    rig.form->Command(TCommand::Copy).trigger();

    QObject owner;
    QProcess* pasting = StartRole(QStringLiteral("DISABLED_PasteSide"), &owner);
    ASSERT_TRUE(Finished(*pasting));
    const QByteArray output = pasting->readAll();
    std::fputs(output.constData(), stdout);
    EXPECT_EQ(pasting->exitCode(), 0);
}

// The pasting program: an empty screen, Paste.
TEST(ClipboardAcrossPrograms, DISABLED_PasteSide) {
    TClipboardRig rig;
    test::TScriptedMessageBoxes boxes;
    rig.form->UpdateCommands();
    ASSERT_TRUE(TEventLoopWaiter(SystemClock()).WaitUntil(
        [&] {
            rig.form->UpdateCommands();
            return rig.form->Command(TCommand::Paste).isEnabled();
        },
        kProgramMs));
    rig.form->Command(TCommand::Paste).trigger();
    QStringList references;
    for (const TWatchModel* watch : rig.form->ActiveElements()) references << watch->DataRecord.Reference;
    references.sort();
    std::printf("pasted: %s\n", qPrintable(references.join(QStringLiteral(", "))));
    EXPECT_EQ(references, (QStringList{"FLOW", "RETURN"}));
}

}  // namespace
}  // namespace orvane::testing
