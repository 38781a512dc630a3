// General files of any shape: reading never crashes, and the lists read are written and
// read back unchanged.
#include "project/GeneralFile.h"
#include "project/XmlFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    pugi::xml_document document;
    // Input that is not XML is skipped.
    if (!ParseXml(QByteArrayView(data, static_cast<qsizetype>(size)), document))
        return 0;
    TValueDescriptionLists lists;
    (void)ReadGeneralDocument(document, lists);
    pugi::xml_document written;
    BuildGeneralDocument(written, lists);
    pugi::xml_document reparsed;
    if (!ParseXml(SerializeXml(written), reparsed))
        std::abort();
    TValueDescriptionLists again;
    // The reread must succeed and yield the same number of lists, because they are then compared
    // by index, so their order must also survive.
    if (!ReadGeneralDocument(reparsed, again) || again.Lists().size() != lists.Lists().size())
        std::abort();
    for (std::size_t i = 0; i < lists.Lists().size(); ++i) {
        const TValueDescriptionList& a = *lists.Lists()[i];
        const TValueDescriptionList& b = *again.Lists()[i];
        if (a.ID != b.ID || a.ValueList != b.ValueList || a.ColorList != b.ColorList ||
            a.UseDescriptionAsInputList != b.UseDescriptionAsInputList)
            std::abort();
    }
    return 0;
}
