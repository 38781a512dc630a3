// The splash window's contents: the edition picture chosen by the program file's name,
// the version line and the maker's web site. How long it stays is SplashCloseDelayMs.
#pragma once

#include <QString>

namespace orvane {

enum class TEdition { Service, Engineering, Factory };

// By the program file's base name, letter case ignored: a name holding "eng" is the
// engineering edition, one holding "factory" the factory edition, any other the service
// edition.
TEdition EditionOf(const QString& programFileName);
// "Service edition", "Engineering edition", "Factory edition".
QString EditionName(TEdition edition);

// The label under the version line opens this address in the browser.
inline const QString kMakersWebSite = QStringLiteral("https://www.korvel.example/orvane");

}  // namespace orvane
