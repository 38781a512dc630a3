// orvane-cli project: what a project file holds, and legacy projects converted to XML.
#pragma once

#include <QString>
#include <ostream>

namespace orvane {
class TStandaloneProjectHost;
}

namespace orvane::cli {

// Loads a project (XML or legacy) into `host` with every level's rights, its messages as
// lines on `err`. False, with a line on `err`, when it cannot be read.
bool ReadProjectForCli(const QString& path, TStandaloneProjectHost& host, std::ostream& err);

// Level, number, whether the key is valid, the devices and the number of watches.
int ProjectInfoCommand(const QString& path, std::ostream& out, std::ostream& err);

// Reads a ".ppf" project and writes it as an XML project (with the General file of the
// shared lists beside it when there is none yet).
int ProjectConvertCommand(const QString& from, const QString& to, std::ostream& out,
                          std::ostream& err);

}  // namespace orvane::cli
