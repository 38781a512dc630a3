// Message texts by key. Every user-facing message is a key beginning with "Msg_", looked
// up in section "Misc" of the language file in force; without a file, or for a key the
// file lacks, the key itself is the text. "|" in a text is a line break (CR LF).
#pragma once

#include "lang/LanguageFile.h"

#include <QString>
#include <memory>

namespace orvane {

// The text to show for `key`; never fails (any failure gives the key).
QString GetLanguageText(const QString& key);

// A stored text as shown: pieces between "|" joined by CR LF, empty pieces kept. A piece
// that begins with a double quote or an apostrophe and whose same quote is followed
// directly by "|" or ends the text is quoted: the quotes go, a "|" inside stays.
QString ExpandLanguageText(const QString& value);

// The language file in force (none: every lookup gives its key). Replaced, never merged.
void SetLanguageFile(std::shared_ptr<const TLanguageFile> file);
std::shared_ptr<const TLanguageFile> LanguageFile();

}  // namespace orvane
