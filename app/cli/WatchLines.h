// The CSV lines of orvane-cli watch: a header of names, then the time and one field per
// watch, empty unless the last update run found the watch's bytes fresh.
#pragma once

#include "watches/WatchModel.h"

#include <QDateTime>
#include <QString>

namespace orvane::cli {

// A field as CSV needs it: quoted when it holds a separator, a quote or a line break.
QString CsvField(const QString& text);

QString WatchHeaderLine(const TWatchList& watches);

// The watches as the update runs since the last line left them; every watch is then set
// back to no status, so a value that no run confirms again shows as empty next time.
QString WatchValueLine(const QDateTime& time, TWatchList& watches);

}  // namespace orvane::cli
