// Message texts by key. Every user-facing message is a key beginning with "Msg_"; until a
// language file is in force the key itself is the text. "|" in a text is a line break.
#pragma once

#include <QString>
#include <functional>

namespace orvane {

using TLanguageLookup = std::function<QString(const QString& key)>;

QString GetLanguageText(const QString& key);

// Installs the lookup of the language file in force (an empty one returns keys again).
void SetLanguageLookup(TLanguageLookup lookup);

}  // namespace orvane
