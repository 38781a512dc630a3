// The watch line: one watch record as comma-separated fields, followed by its value
// description list. The clipboard carries full lines; legacy ".ppf" files hold lines
// that lack some fields. Texts that may hold a comma are protected: "," is written
// "/comma/", and tabs and line breaks "/tab/", "/lf/", "/cr/"; list entries protect ","
// and ";" ("/semicolon/"). Lines without these read exactly as before.
#pragma once

#include "watches/FormulaReferences.h"
#include "watches/SetData.h"
#include "watches/ValueDescriptionList.h"
#include "watches/WatchModel.h"

#include <QString>

namespace orvane {

struct TWatchLineContext {
    const TValueDescriptionLists* SharedLists = nullptr;
    const TWatchList* ActiveElements = nullptr;  // reference fields are corrected against them
    TReferenceHost ReferenceHost;
};

// The full line of a record; Left and Top are shifted by the screen's scroll position.
QString WatchToLine(const TSetData& record, int scrollLeft = 0, int scrollTop = 0);

// Fills the record from a line (fields a legacy line lacks stay as they are). False, with
// the number of the field in `failure`, when a field is malformed or the first field is
// no watch type; the record may then be partly filled.
bool LineToWatch(const QString& line, TSetData& record, bool legacy,
                 const TWatchLineContext& context, QString* failure = nullptr);

// The first field names a watch type (in any letter case). Other lines of a legacy file
// (chart colours, history entries) are not watch lines.
bool IsWatchLine(const QString& line);

}  // namespace orvane
