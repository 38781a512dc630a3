// A hash index over a symbol table, so a lookup by name does not walk 50,000 entries.
// The index answers exactly as the linear search does: names compared without regard to
// letter case, the first matching entry in table order.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvane {

// The first NAME=VALUE entry of `table` whose name equals `name` ignoring letter case,
// or nullptr. Large tables are indexed on first use; the index keeps a shared copy of
// the table, so any later change to the table (which must detach it) shows as a new
// table and is indexed afresh.
const QString* FindSymbolIndexed(const QStringList& table, QStringView name);

// The same by walking the table; the reference the index must agree with.
const QString* FindSymbolLinear(const QStringList& table, QStringView name);

}  // namespace orvane
