// INI text of any shape: reading, writing and reading back never crash, and what was
// written reads back as written.
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    // Every section and every key in it is read as an integer with default 0, so the integer
    // parsing runs on arbitrary values; the results are thrown away.
    const QString text = DecodeWindows1252(QByteArrayView(data, static_cast<qsizetype>(size)));
    TIniFile ini;
    ini.LoadFromText(text);
    const QStringList sections = ini.ReadSections();
    for (const QString& section : sections)
        for (const QString& key : ini.ReadSection(section))
            (void)ini.ReadInteger(section, key, 0);
    // With no sections read, the key goes into a new section "S", so the write below always has a
    // section to land in.
    const QString section = sections.isEmpty() ? QStringLiteral("S") : sections.front();
    ini.WriteString(section, QStringLiteral("Fuzz Key"), text.left(40));
    ini.DeleteKey(section, QStringLiteral("Missing"));
    // The last section is erased only when there are two or more, so it is a different list entry
    // from the front one that took the key.
    if (sections.size() > 1)
        ini.EraseSection(sections.back());
    TIniFile again;
    again.LoadFromText(ini.ToText());
    // The expected value is what this object reads back, not text.left(40), so the writer may
    // change the value; the check is only that writing it out and loading it again keeps it.
    const QString expected = ini.ReadString(section, QStringLiteral("Fuzz Key"));
    if (again.ReadString(section, QStringLiteral("Fuzz Key")) != expected)
        std::abort();
    return 0;
}
