// Old project levels kept in the INI file by earlier versions (section "ProjectLevel",
// project name = level digit) are enciphered once, when the main window is created.
#pragma once

#include "platform/IniFile.h"

#include <QString>

namespace orvane {

inline const QString kProjectLevelSection = QStringLiteral("ProjectLevel");

// Converts the entries of `ini`: a line without "=" and a one-character value other than
// "0"-"4" are deleted; a level digit is written again as an enciphered name with an
// enciphered value of two random characters, the digit and two more; longer values
// (already converted ones) stay as they are.
void EncryptProjectLevelEntries(TIniFile& ini);

// UpdateIni_EncryptProjectLevelInfo: the conversion of the INI file `iniFileName`, saved
// at once; a failure traces "Error update ini file... file busy...".
void UpdateIni_EncryptProjectLevelInfo(const QString& iniFileName);

}  // namespace orvane
