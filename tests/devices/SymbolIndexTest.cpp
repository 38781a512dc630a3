/*
 * Checks that the indexed symbol lookup returns the very entry the linear search returns, over a
 * large table with case-insensitive names, duplicates, malformed lines and text beyond ASCII, and
 * that the index follows every edit to the table: changes in place, prepends, removals and shared
 * copies.
 */
#include "devices/SymbolIndex.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Entries run from VAR_0=0 to VAR_499=499, so VAR_500 has no entry and must miss.
QStringList LargeTable() {
    QStringList table;
    for (int i = 0; i < 500; ++i) table << QStringLiteral("VAR_%1=%1").arg(i);
    table << "Dup=1"
          << "DUP=2"
          << "dup=3"  // the first in table order wins
          << "no equals sign"
          << "=7"                              // an empty name
          << QStringLiteral("T_\u00C4=8")      // folded beyond ASCII
          << QStringLiteral("X\U00010400=9");  // a surrogate pair
    return table;
}

TEST(SymbolIndex, AgreesWithTheLinearSearch) {
    const QStringList table = LargeTable();
    const QString names[] = {"VAR_0",
                             "var_499",
                             "VAR_500",
                             "dup",
                             "no equals sign",
                             "",
                             QStringLiteral("t_\u00E4"),
                             QStringLiteral("x\U00010428"),
                             "Dup=1",
                             "VAR_1 "};
    for (const QString& name : names) {
        const QString* indexed = FindSymbolIndexed(table, name);
        // Results are compared as pointers, so both searches must pick the same entry, not just
        // equal text.
        EXPECT_EQ(indexed, FindSymbolLinear(table, name)) << name.toStdString();
    }
    // DUP matches all three Dup lines case-insensitively; the first one in table order is
    // returned.
    EXPECT_EQ(*FindSymbolIndexed(table, QStringLiteral("DUP")), "Dup=1");
}

TEST(SymbolIndex, SeesEveryChangeToTheTable) {
    QStringList table = LargeTable();
    ASSERT_EQ(*FindSymbolIndexed(table, QStringLiteral("VAR_3")), "VAR_3=3");
    table[3] = "VAR_3=changed";  // in place
    EXPECT_EQ(*FindSymbolIndexed(table, QStringLiteral("VAR_3")), "VAR_3=changed");
    table.prepend("var_3=first");
    EXPECT_EQ(*FindSymbolIndexed(table, QStringLiteral("VAR_3")), "var_3=first");
    table = LargeTable();
    table.removeAt(3);
    // removeAt(3) drops VAR_3=3, and no other entry carries that name.
    EXPECT_EQ(FindSymbolIndexed(table, QStringLiteral("VAR_3")), nullptr);
    const QStringList copy = table;  // a shared copy answers from the same index
    // The pointer must point into copy itself, at the index of VAR_4 after the removal.
    EXPECT_EQ(FindSymbolIndexed(copy, QStringLiteral("VAR_4")), &copy.at(3));
}

}  // namespace
}  // namespace orvane
