// The first start's greeting: only while the data folder holds neither a device list nor a
// project and no port exists.
#include "platform/FileDialogs.h"
#include "project/FirstRun.h"
#include "project/FirstStart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Creates an empty file and its folders; a failed open ends only this helper, through ASSERT_TRUE,
// not the whole test.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The device list name matches in any case, .xml and .ppf count as projects even in subfolders of
// Projects, other files count for nothing, and any port suppresses the greeting.
TEST(FirstRun, TheGreetingShowsOnlyWhileTheDataFolderHoldsNothingToWorkOn) {
    const struct {
        const char* file;  // created in the data folder; nullptr: none
        bool port;
        bool welcome;
    } cases[] = {
        {nullptr, false, true},
        {nullptr, true, false},
        {"devicelist.ini", false, false},
        {"DeviceList.INI", false, false},
        {"Projects/Demo.xml", false, false},
        {"Projects/customer/old.ppf", false, false},
        {"Projects/readme.txt", false, true},
        {"ListFiles/boiler.lst", false, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir data;
        if (c.file != nullptr)
            Touch(QDir(data.path()).filePath(QString::fromLatin1(c.file)));
        const TFirstRunFacts facts = FirstRunFactsFor(ProgramFoldersFor(data.path()), c.port);
        EXPECT_EQ(ShowsFirstRunWelcome(facts), c.welcome) << (c.file ? c.file : "(nothing)") << ' ' << c.port;
    }
}

// Installs itself as the file dialogs and restores the previous ones on destruction; open always
// returns the given file and save always cancels.
class TChosenFile : public TFileDialogs {
public:
    explicit TChosenFile(QString file) : file_(std::move(file)), previous_(SetFileDialogs(this)) {}
    ~TChosenFile() override { SetFileDialogs(previous_); }
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return file_; }
    std::optional<QString> SaveFile(const TFileDialogRequest&) override { return std::nullopt; }

private:
    QString file_;
    TFileDialogs* previous_;
};

TEST(FirstRun, AStartWithSomethingToWorkOnNeverAsksAndAChosenProjectOpens) {
    QTemporaryDir data;
    TChosenFile dialog(QStringLiteral("/home/tech/Boiler.xml"));
    int asked = 0;
    // No port and no data at first; AskChoice counts how often the greeting asks.
    TFirstStart start{QString(), ProgramFoldersFor(data.path()), [] { return false; },
                      [&asked] { return ++asked, TWelcomeChoice::OpenProject; }};
    std::unique_ptr<TSimulatedDemoBus> demoBus;

    // Choosing to open a project returns the file the dialog gave.
    EXPECT_EQ(GreetOnFirstStart(start, demoBus), "/home/tech/Boiler.xml");
    EXPECT_EQ(asked, 1);
    // Connecting an adapter still asks, but returns no project.
    start.AskChoice = [&asked] { return ++asked, TWelcomeChoice::ConnectAdapter; };
    EXPECT_EQ(GreetOnFirstStart(start, demoBus), "");
    EXPECT_EQ(asked, 2);

    // With a port, and then with a device list, the greeting no longer asks; the count stays 2.
    start.PortExists = [] { return true; };
    EXPECT_EQ(GreetOnFirstStart(start, demoBus), "");
    Touch(QDir(data.path()).filePath("devicelist.ini"));
    start.PortExists = [] { return false; };
    EXPECT_EQ(GreetOnFirstStart(start, demoBus), "");
    EXPECT_EQ(asked, 2);
    // None of these choices creates the demo bus.
    EXPECT_EQ(demoBus, nullptr);
}

}  // namespace
}  // namespace orvane
