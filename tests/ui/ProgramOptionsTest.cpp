// The program's command line: what each option sets, and what is refused.
#include "bus/SessionFixture.h"  // QString in test messages
#include "ui/ProgramOptions.h"

namespace orvane::testing {
namespace {

// Each row gives the arguments after the program name and what the parse must yield; the last
// three fields have defaults, so most rows stop after Debug.
TEST(ProgramOptions, OptionsAndRefusals) {
    struct {
        QStringList arguments;
        bool accepted;
        QString dataDir;
        QString screenshot;
        int quitAfter;
        bool debug;
        QString projectFile = {};
        QStringList switches = {};
        int restartAfter = 0;
    } cases[] = {
        {{}, true, {}, {}, 0, false},
        {{"--data-dir", "/tmp/d", "--debug"}, true, "/tmp/d", {}, 0, true},
        {{"--screenshot", "a.png", "--quit-after", "30"}, true, {}, "a.png", 30, false},
        {{"--quit-after", "0"}, false, {}, {}, 0, false},
        {{"--quit-after", "soon"}, false, {}, {}, 0, false},
        {{"--no-such-option"}, false, {}, {}, 0, false},
        {{"project.xml"}, true, {}, {}, 0, false, "project.xml"},
        {{"one.xml", "two.xml"}, false, {}, {}, 0, false},
        {{"\\q7mv4", "p.xml", "\\skip_interaction"}, true, {}, {}, 0, false, "p.xml",
         {"\\q7mv4", "\\skip_interaction"}},
        {{"--skip-interaction"}, true, {}, {}, 0, false, {}, {"--skip-interaction"}},
        {{"--restart-after", "2", "--quit-after", "60"}, true, {}, {}, 60, false, {}, {}, 2},
        {{"--restart-after=0"}, false, {}, {}, 0, false},
        {{"--restart-after", "later"}, false, {}, {}, 0, false},
    };
    for (const auto& c : cases) {
        QString error;
        // The program name is prepended as the first argument, and each row must be either
        // accepted with an empty error or refused with a non-empty one.
        const auto options = ParseProgramOptions(QStringList{"orvane"} + c.arguments, error);
        const QString line = c.arguments.join(' ');
        ASSERT_EQ(options.has_value(), c.accepted) << line;
        EXPECT_EQ(error.isEmpty(), c.accepted) << line;
        // Fields are compared only for accepted rows, since a refused parse returns no options.
        if (!options)
            continue;
        EXPECT_EQ(options->DataDir, c.dataDir) << line;
        EXPECT_EQ(options->Screenshot, c.screenshot) << line;
        EXPECT_EQ(options->QuitAfterSeconds, c.quitAfter) << line;
        EXPECT_EQ(options->RestartAfterSeconds, c.restartAfter) << line;
        EXPECT_EQ(options->Debug, c.debug) << line;
        EXPECT_EQ(options->ProjectFile, c.projectFile) << line;
        EXPECT_EQ(options->StartSwitches, c.switches) << line;
    }
}

// Help and version are answered as texts, before any window system; an option's value that
// reads like one asks for nothing.
TEST(ProgramOptions, HelpAndVersionAreTextsOnly) {
    QString error;
    // --help is accepted as options whose HelpText lists the options, checked here for
    // --restart-after.
    const auto help = ParseProgramOptions({"orvane", "--help"}, error);
    ASSERT_TRUE(help.has_value());
    EXPECT_TRUE(help->HelpText.contains("--restart-after")) << help->HelpText.toStdString();
    // -h and --version count as text-only requests, even after a project file.
    for (const QStringList& arguments : {QStringList{"orvane", "-h"}, {"orvane", "x.xml", "--version"}})
        EXPECT_TRUE(AsksOnlyForText(arguments)) << arguments.join(' ').toStdString();
    // The first element counts as the program name, so a list holding only --help asks for
    // nothing, and neither does a plain run or --debug.
    for (const QStringList& arguments : {QStringList{"orvane"}, {"--help"}, {"orvane", "--debug"}})
        EXPECT_FALSE(AsksOnlyForText(arguments)) << arguments.join(' ').toStdString();
}

}  // namespace
}  // namespace orvane::testing
