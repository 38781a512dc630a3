// Skip-list entries: how they are cut, and the maps they give per bus address, list and
// mode, with the errors of entries that cannot be resolved.
#include "MaintenanceFixture.h"
#include "maintenance/SkipList.h"

namespace orvane::test {
namespace {

// Each row traces one text through ParseSkipEntry. Bus numbers are cut at the first '=' and ':',
// and names at the first ':', so '1=P_A:P_B:P_C' keeps 'P_B:P_C' as its last name and '1=a=b'
// keeps 'a=b'. A bus number that can't be read gives -1 and clears BusReadable. A single name
// serves as both first and last, and a bare '7' is readable with empty names.
TEST(SkipList, EntriesAreCutAtTheFirstSeparators) {
    const struct {
        const char* text;
        bool readable;
        int firstBus, lastBus;
        const char* firstName;
        const char* lastName;
    } rows[] = {
        {"1=P_A", true, 1, 1, "P_A", "P_A"},
        {"1:5=P_A:P_A_END", true, 1, 5, "P_A", "P_A_END"},
        {" 2 : 3 = P_A\tcomment", true, 2, 3, "P_A", "P_A"},
        {"1=P_A:P_B:P_C", true, 1, 1, "P_A", "P_B:P_C"},
        {"1=a=b", true, 1, 1, "a=b", "a=b"},
        {"x=P_A", false, -1, -1, "P_A", "P_A"},
        {"1:y=P_A", false, 1, -1, "P_A", "P_A"},
        {"", false, -1, -1, "", ""},
        {"7", true, 7, 7, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const TSkipEntry entry = ParseSkipEntry(QString::fromLatin1(row.text));
        EXPECT_EQ(entry.BusReadable, row.readable);
        EXPECT_EQ(entry.FirstBus, row.firstBus);
        EXPECT_EQ(entry.LastBus, row.lastBus);
        EXPECT_EQ(entry.FirstName, row.firstName);
        EXPECT_EQ(entry.LastName, row.lastName);
    }
}

// Turns a skip map into the ascending list of its marked positions, so rows can expect {16, 17}
// instead of a 64-entry vector.
std::vector<int> Marked(const std::vector<bool>& map) {
    std::vector<int> marked;
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i])
            marked.push_back(int(i));
    return marked;
}

// Entry × bus × list × editor mode.
TEST(SkipList, MapsAndErrorsPerListAndMode) {
    TEngineFixture f(Pattern(64));
    const QString findError =
        "Msg_Error_Find_Watch\r\n\r\nC:\\ lists\\ boiler.lst\r\n\r\nReference=%1\r\n"
        "Msg_CheckParamaterConfig";
    // The rows show the rules. An entry for another bus marks nothing and raises no error, even
    // with an unknown name. An unknown name fails a Write list but passes a Check list outside
    // editor mode. A reversed range, or a bus number that can't be read in a Write list, fails
    // with the whole entry named. A bus range such as 0:3 covers bus 1.
    const struct {
        const char* entry;
        int bus;
        TSkipListKind kind;
        bool editor;
        std::vector<int> marked;
        QString error;  // %1: the reference named
        const char* reference;
    } rows[] = {
        {"1=P_A:P_A_END", 1, TSkipListKind::Write, false, {16, 17}, {}, ""},
        {"0:3=P_A", 1, TSkipListKind::Check, false, {16}, {}, ""},
        {"2=P_A", 1, TSkipListKind::Write, false, {}, {}, ""},
        {"1=H_COUNT:H_COUNT_END", 1, TSkipListKind::Write, false, {32, 33, 34, 35}, {}, ""},
        {"1=P_GONE", 1, TSkipListKind::Write, false, {}, findError, "P_GONE"},
        {"1=P_GONE", 1, TSkipListKind::Check, false, {}, {}, ""},
        {"1=P_GONE", 1, TSkipListKind::Check, true, {}, findError, "P_GONE"},
        {"1=P_A_END:P_A", 1, TSkipListKind::Write, false, {}, findError, "1=P_A_END:P_A"},
        {"one=P_A", 1, TSkipListKind::Write, false, {}, findError, "one=P_A"},
        {"one=P_A", 1, TSkipListKind::Check, true, {}, {}, ""},
        {"2=P_GONE", 1, TSkipListKind::Write, false, {}, {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const TSkipMap map =
            BuildSkipMap({QString::fromLatin1(row.entry)}, row.kind, row.bus, 64, f.devices, row.editor);
        // Ok must hold exactly when no error is expected, and the expected text has %1 filled with
        // the reference named.
        EXPECT_EQ(map.Ok, row.error.isEmpty());
        EXPECT_EQ(map.ErrorText, row.error.isEmpty() ? QString() : row.error.arg(row.reference));
        // Skip is compared only on success, since failing rows give no expected marks.
        if (map.Ok) {
            EXPECT_EQ(Marked(map.Skip), row.marked);
        }
    }
}

}  // namespace
}  // namespace orvane::test
