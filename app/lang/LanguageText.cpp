#include "lang/LanguageText.h"

namespace orvane {

namespace {

TLanguageLookup& Lookup() {
    static TLanguageLookup lookup;
    return lookup;
}

}  // namespace

QString GetLanguageText(const QString& key) {
    QString text = Lookup() ? Lookup()(key) : key;
    if (text.isEmpty())
        text = key;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return text;
}

void SetLanguageLookup(TLanguageLookup lookup) {
    Lookup() = std::move(lookup);
}

}  // namespace orvane
