/*
 * Turns the command line into TProgramOptions through QCommandLineParser, or returns nothing with
 * an error text. Seconds options must be whole numbers above 0. Positional arguments that start
 * with a backslash are collected as start switches, and at most one other positional argument is
 * taken as the project file. AsksOnlyForText spots help and version requests in the raw arguments
 * without parsing them.
 */
#include "ui/ProgramOptions.h"

#include <QCommandLineParser>
#include <algorithm>

namespace orvane {

namespace {

// The number of seconds given to `option` into `seconds` (untouched when the option is not
// given); false, with `error` set, when it is not a number above 0.
bool ReadSeconds(const QCommandLineParser& parser, const QCommandLineOption& option, int& seconds,
                 QString& error) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    // toInt fails on text such as "5s" or an empty value; "0" and "-3" convert but fail the check
    // below, while "--quit-after 30" gives 30.
    seconds = parser.value(option).toInt(&ok);
    if (ok && seconds > 0)
        return true;
    // The first name is the long one, so the message reads e.g. "--quit-after takes a number of
    // seconds above 0".
    error = QStringLiteral("--%1 takes a number of seconds above 0").arg(option.names().constFirst());
    return false;
}

}  // namespace

std::optional<TProgramOptions> ParseProgramOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Orvane, the service tool of the appliance bus"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Data folder (INI file, device lists, list files)."), QStringLiteral("DIR"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the main window once communication runs, then end."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("End after this many seconds."),
                                       QStringLiteral("SECONDS"));
    const QCommandLineOption restartAfter(
        QStringLiteral("restart-after"),
        QStringLiteral("Restart Orvane after this many seconds, once: the restarted program is "
                       "started with the same arguments without this option."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption debug(QStringLiteral("debug"),
                                   QStringLiteral("Write the debug trace to standard error."));
    const QCommandLineOption skipInteraction(QStringLiteral("skip-interaction"),
                                             QStringLiteral("Answer the saving questions with Yes."));
    parser.addOptions({dataDir, screenshot, quitAfter, restartAfter, debug, skipInteraction});
    // parse rather than process, so unknown options and bad values come back as error text instead
    // of ending the program, and help and version are only recorded.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    TProgramOptions options;
    // Only the help text is stored; printing it and ending are left to the caller.
    if (parser.isSet(QStringLiteral("help")))
        options.HelpText = parser.helpText();
    options.DataDir = parser.value(dataDir);
    options.Screenshot = parser.value(screenshot);
    options.Debug = parser.isSet(debug);
    options.ShowVersion = parser.isSet(QStringLiteral("version"));
    if (!ReadSeconds(parser, quitAfter, options.QuitAfterSeconds, error) ||
        !ReadSeconds(parser, restartAfter, options.RestartAfterSeconds, error))
        return std::nullopt;
    // The long form is passed on as a start switch, next to the backslash switches from the
    // positional arguments.
    if (parser.isSet(skipInteraction))
        options.StartSwitches.append(QStringLiteral("--skip-interaction"));
    for (const QString& argument : parser.positionalArguments()) {
        // Backslash arguments can appear anywhere and in any number; a second argument without a
        // backslash fails the whole parse.
        if (argument.startsWith(QLatin1Char('\\'))) {
            options.StartSwitches.append(argument);
        } else if (options.ProjectFile.isEmpty()) {
            options.ProjectFile = argument;
        } else {
            error = QStringLiteral("unexpected argument: ") + argument;
            return std::nullopt;
        }
    }
    return options;
}

bool AsksOnlyForText(const QStringList& arguments) {
    static const QStringList kTextOptions = {QStringLiteral("-h"), QStringLiteral("-?"),
                                             QStringLiteral("--help"), QStringLiteral("--help-all"),
                                             QStringLiteral("-v"), QStringLiteral("--version")};
    // The first argument is the program name and is skipped, with min guarding an empty list; only
    // exact matches count, so "--help=x" does not.
    return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                       [](const QString& argument) { return kTextOptions.contains(argument); });
}

}  // namespace orvane
