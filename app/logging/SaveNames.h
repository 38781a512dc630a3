// The names the screenshot and export commands write: the dialog asks about the name the
// user chose; a final name that differs from it (another extension) is asked about here.
#pragma once

#include <QString>
#include <optional>

namespace orvane {

// The chosen name with ".png" in place of its extension (or added when it has none).
QString PngFileName(const QString& chosen);

// True when `finalName` may be written: it is the chosen one (the dialog asked), it does
// not exist, or the user allows overwriting it.
bool MayWriteFinalName(const QString& chosen, const QString& finalName);

// The save dialog titled with the language text of `titleKey`; nothing when cancelled.
std::optional<QString> AskSaveName(const char* titleKey, const QString& filter, const QString& defaultExt,
                                   const QString& initialPath);

// A screenshot's PNG name chosen in the screenshots folder (made when missing): the
// extension swapped for ".png" and an existing file of that final name confirmed.
std::optional<QString> AskScreenshotName(const QString& screenshotsDir);

}  // namespace orvane
