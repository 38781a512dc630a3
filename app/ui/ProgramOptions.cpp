#include "ui/ProgramOptions.h"

#include <QCommandLineParser>

namespace orvane {

std::optional<TProgramOptions> ParseProgramOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Orvane, the service tool of the appliance bus"));
    parser.addHelpOption();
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
    const QCommandLineOption debug(QStringLiteral("debug"),
                                   QStringLiteral("Write the debug trace to standard error."));
    parser.addOptions({dataDir, screenshot, quitAfter, debug});
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        error = parser.helpText();
        return std::nullopt;
    }
    TProgramOptions options;
    options.DataDir = parser.value(dataDir);
    options.Screenshot = parser.value(screenshot);
    options.Debug = parser.isSet(debug);
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        options.QuitAfterSeconds = parser.value(quitAfter).toInt(&ok);
        if (!ok || options.QuitAfterSeconds <= 0) {
            error = QStringLiteral("--quit-after takes a number of seconds above 0");
            return std::nullopt;
        }
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return std::nullopt;
    }
    return options;
}

}  // namespace orvane
