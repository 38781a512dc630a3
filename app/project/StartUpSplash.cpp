/*
 * Derives the edition from the program file's name and gives its display text. "factory" is
 * checked before "eng", so a name such as "OrvFactoryEng.exe" is the factory edition.
 */
#include "project/StartUpSplash.h"

#include <QFileInfo>

namespace orvane {

TEdition EditionOf(const QString& programFileName) {
    const QString base = QFileInfo(programFileName).completeBaseName().toLower();
    if (base.contains(u"factory"))
        return TEdition::Factory;
    if (base.contains(u"eng"))
        return TEdition::Engineering;
    return TEdition::Service;
}

QString EditionName(TEdition edition) {
    switch (edition) {
        case TEdition::Engineering:
            return QStringLiteral("Engineering edition");
        case TEdition::Factory:
            return QStringLiteral("Factory edition");
        case TEdition::Service:
            break;
    }
    // Service and any unlisted value fall through to the service text.
    return QStringLiteral("Service edition");
}

}  // namespace orvane
