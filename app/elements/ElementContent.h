// What the passive kinds show, apart from the widgets: the picture a value image picks
// for a value, project files named by a watch (kept inside the project folder), and the
// unit symbols of static texts.
#pragma once

#include "watches/DisplayUnits.h"
#include "watches/ValueDescriptionList.h"

#include <QString>

namespace orvane {

inline const QString kNoImageFile = QStringLiteral("No image.bmp");

// A picture or sound larger than this is not loaded.
inline constexpr qint64 kProjectFileSizeCap = 32 * 1024 * 1024;

// The file name a value image shows for `value`: the value part of the first list line
// whose name part (before the first "=") equals the trimmed value, ignoring letter case;
// "No image.bmp" when no line matches or its value part is empty.
QString ValueImageFileName(const TValueDescriptionList& list, const QString& value);

// The file `name` (a Windows name: "\" separators, any letter case) in `projectDir`, as an
// existing regular file of at most `sizeCap` bytes that lies inside the folder; empty
// otherwise (a name that climbs out with "..", an absolute name, a device file).
QString ResolveProjectFile(const QString& projectDir, const QString& name,
                           qint64 sizeCap = kProjectFileSizeCap);

// The file-name part of an image's Description ("pictures\logo.bmp" → "logo.bmp").
QString FileNamePart(const QString& windowsPath);

// A static text with its degree signs switched to Fahrenheit when that is the unit in use:
// the two byte forms a degree sign takes in older files, followed by "C", become the same
// followed by "F" (letter case ignored). No other unit text changes.
QString StaticTextForUnits(const QString& text, const TDisplayUnits& units);

enum class TPictureKind { None, Picture, Sound };

// What a value image does with a file: pictures are shown, ".wav" files are played.
TPictureKind PictureKindOf(const QString& fileName);

}  // namespace orvane
