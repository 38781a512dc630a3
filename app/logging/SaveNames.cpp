/*
 * Asks for the file names the screenshot and export commands write, through a save dialog titled
 * in the user's language. A screenshot name is forced to a .png extension. When that changes the
 * name and the new name exists, overwriting is confirmed again, since the dialog only asked about
 * the name as chosen.
 */
#include "logging/SaveNames.h"

#include "lang/LanguageText.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

QString PngFileName(const QString& chosen) {
    const QFileInfo info(chosen);
    if (info.suffix().isEmpty())
        return chosen + QStringLiteral(".png");
    // The directory is kept and the last extension replaced: "shots/a.b.jpg" gives
    // "shots/a.b.png", while "shots/a.png" comes back unchanged and so is not asked about again.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

bool MayWriteFinalName(const QString& chosen, const QString& finalName) {
    if (finalName == chosen || !QFileInfo::exists(finalName))
        return true;
    QString question = GetLanguageText(QStringLiteral("Msg_File_Exists_Overwrite"));
    return ConfirmYesNo(question.replace(QStringLiteral("FILENAME"), finalName));
}

std::optional<QString> AskSaveName(const char* titleKey, const QString& filter, const QString& defaultExt,
                                   const QString& initialPath) {
    TFileDialogRequest request;
    request.Title = GetLanguageText(QString::fromLatin1(titleKey));
    request.Filter = filter;
    request.DefaultExt = defaultExt;
    request.InitialPath = initialPath;
    return FileDialogs().SaveFile(request);
}

std::optional<QString> AskScreenshotName(const QString& screenshotsDir) {
    if (!screenshotsDir.isEmpty())
        QDir().mkpath(screenshotsDir);
    const std::optional<QString> chosen = AskSaveName("Msg_Save_Screenshot", QStringLiteral("Portable network graphics (*.png)|*.png"),
                                                      QStringLiteral("png"), screenshotsDir);
    if (!chosen)
        return std::nullopt;
    const QString name = PngFileName(*chosen);
    if (!MayWriteFinalName(*chosen, name))
        return std::nullopt;
    return name;
}

}  // namespace orvane
