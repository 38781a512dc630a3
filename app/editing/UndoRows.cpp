/*
 * Turns an undo list into text rows for the undo window: either one row per group number, holding
 * the description of that group's last record, or five labelled rows per record.
 */
#include "editing/Undo.h"

namespace orvane {

QStringList GroupRows(const TUndoList& list) {
    QStringList rows;
    for (const TUndoRecord& record : list) {
        while (rows.size() <= record.UndoGroup) rows << QString();
        rows[record.UndoGroup] = record.UndoDescription;
    }
    return rows;
}

QStringList RecordRows(const TUndoList& list) {
    QStringList rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TUndoRecord& record = list[i];
        rows << QStringLiteral("Array index: %1").arg(i) << QStringLiteral("Group: %1").arg(record.UndoGroup)
             << QStringLiteral("Descr: ") + record.UndoDescription
             << QStringLiteral("Ref: ") + record.Reference
             << QStringLiteral("List: ") + record.UndoChangedList;
    }
    return rows;
}

}  // namespace orvane
