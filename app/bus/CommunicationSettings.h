// The communication object's settings from the program's INI file, section
// "Communication", with the replacements the session needs: a baud rate of 0 becomes 1200,
// an active time of 0 becomes 80, a settable device address of -1 or 0 becomes 100, and a
// nonzero "FastConnectAddress" switches fast connect off.
#pragma once

#include "bus/KSCommunication.h"
#include "platform/IniFile.h"

namespace orvane {

void ReadCommunicationSettings(const TIniFile& ini, TKSCommunication& comm);

}  // namespace orvane
