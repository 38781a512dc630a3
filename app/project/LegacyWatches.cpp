#include "project/LegacyWatches.h"

#include "platform/TextFile.h"
#include "project/ProjectMessages.h"
#include "project/WatchLine.h"


namespace orvane {

namespace {

// Settings, section headers and blank lines are passed over, and so is any line that
// does not begin with a watch type (chart colours, history entries).
bool SkipLine(const QString& line) {
    return line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('[')) ||
           !IsWatchLine(line);
}

}  // namespace

bool ReadProjectWatches(const QString& fileName, int watchCount, TProjectHost& host) {
    const auto content = ReadTextFile(fileName);
    if (!content) {
        ShowProjectError(QStringLiteral("Msg_Error_Read_PRJ_Watches"), QStringLiteral("0"));
        return false;
    }
    ReadProjectWatchLines(SplitLines(content->text), watchCount, host);
    return true;
}

void ReadProjectWatchLines(const QStringList& lines, int watchCount, TProjectHost& host) {
    const TWatchLineContext context{&host.ValueDescriptionList(), &host.ActiveElements(),
                                    host.ReferenceHost()};
    TContinueQuestion question(QStringLiteral("Msg_Error_Create_Watch"));
    int lineNumber = 0;
    for (const QString& line : lines) {
        ++lineNumber;
        if (SkipLine(line))
            continue;
        TSetData& record = host.WorkRecord();
        const bool created = LineToWatch(line, record, true, context) && host.CreateElement(record);
        if (!created && !question.ContinueAfterFailure())
            break;
        ShowLoadProgress(lineNumber, watchCount);
    }
}

}  // namespace orvane
