// The program's command line. Each switch is compared whole and without regard to case:
//   "\d", "--debug"                   debug mode (no visible effect)
//   "\q7mv4"                          the hidden superuser switch (maker's domains only)
//   "\skip_interaction",
//   "--skip-interaction"              passed on by a restart; not interpreted at start
//   "--data-dir DIR", "--data-dir=DIR" the data folder
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

inline const QString kSkipInteractionSwitch = QStringLiteral("\\skip_interaction");

struct TStartSwitches {
    bool Debug = false;
    bool SuperUser = false;
    bool SkipInteraction = false;
    QString DataDir;
};

// `arguments` without the program's own name.
TStartSwitches ParseStartSwitches(const QStringList& arguments);

// The arguments of the restarted program: the current ones without the superuser and
// skip-interaction switches, then "\q7mv4" when the editor mode is on, then
// "\skip_interaction". Each stays one argument, blanks and shell characters included.
QStringList RestartArguments(const QStringList& arguments, bool editorMode);

}  // namespace orvane
