/*
 * Keeps the language entries in an exclusive action group owned by this object, which is a child
 * of the menu. Refresh rebuilds the entries from the folder and checks the language in force.
 * Choosing an entry asks the selection to change language, then re-checks whichever language is in
 * force afterwards.
 */
#include "lang/LanguageMenu.h"

#include "lang/LanguageSelection.h"

namespace orvane {

TLanguageMenu::TLanguageMenu(QMenu& menu, TLanguageSelection& languages, QString languageDir)
    : QObject(&menu),
      menu_(menu),
      languages_(languages),
      languageDir_(std::move(languageDir)),
      group_(new QActionGroup(this)) {
    group_->setExclusive(true);
    Refresh();
}

void TLanguageMenu::Refresh() {
    // Old entries are removed and deleted so that a second Refresh does not duplicate them.
    // Deleting an action also takes it out of the menu.
    for (QAction* entry : group_->actions()) {
        group_->removeAction(entry);
        delete entry;
    }
    const QStringList names = LanguageFileNames(languageDir_);
    for (const QString& name : names) {
        QAction* entry = menu_.addAction(name);
        entry->setObjectName(QStringLiteral("Language") + name);
        entry->setCheckable(true);
        group_->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, name] { Choose(name); });
    }
    // With fewer than two files the whole submenu is hidden.
    menu_.menuAction()->setVisible(LanguageMenuVisible(names));
    Check(languages_.LanguageInForce());
}

void TLanguageMenu::Check(const QString& name) {
    for (QAction* entry : group_->actions())
        entry->setChecked(entry->text().compare(name, Qt::CaseInsensitive) == 0);
}

void TLanguageMenu::Choose(const QString& name) {
    languages_.ChangeLanguage(name);
    // The exclusive group has already checked the clicked entry. Re-checking the language in force
    // puts the check back on the previous entry when the change failed.
    Check(languages_.LanguageInForce());
}

}  // namespace orvane
