// The "Language" menu of the main window: one radio entry per language file, sorted by
// name, shown only when there is a choice. Choosing an entry changes the language; the
// entry of the language in force is the checked one.
#pragma once

#include <QActionGroup>
#include <QMenu>

namespace orvane {

class TLanguageSelection;

class TLanguageMenu : public QObject {
public:
    // Fills `menu` (the main window's "Language" menu, owned by the caller).
    TLanguageMenu(QMenu& menu, TLanguageSelection& languages, QString languageDir);

    // Lists the language folder again: entries, visibility, the checked entry.
    void Refresh();
    // Checks the entry of `name` (ignoring case), none when there is no such entry.
    void Check(const QString& name);

private:
    void Choose(const QString& name);

    QMenu& menu_;
    TLanguageSelection& languages_;
    QString languageDir_;
    QActionGroup* group_;
};

}  // namespace orvane
