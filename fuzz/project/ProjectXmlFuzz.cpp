// Project XML of any shape: reading never crashes, and a watch read and written once is
// written the same way after being read again.
#include "project/ProjectLevelFile.h"
#include "project/ProjectSettingsSections.h"
#include "project/StandaloneProjectHost.h"
#include "project/WatchElement.h"
#include "project/XmlFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

QByteArray WatchXml(TSetData& record) {
    pugi::xml_document document;
    XMLWriteWatch(document.append_child("Watch"), record);
    return SerializeXml(document);
}

// The texts are kept over the document's watches, as a load keeps them.
void CheckWatch(pugi::xml_node watch, TStandaloneProjectHost& host, TXmlTextCache& texts) {
    const TWatchElementContext context{&host.SharedLists, 96, &texts};
    TSetData record;
    try {
        XMLReadWatch(watch, record, context);
    } catch (const TXmlElementError&) {
        return;
    }
    const QByteArray once = WatchXml(record);
    pugi::xml_document again;
    if (!ParseXml(once, again))
        std::abort();
    TSetData reread;
    XMLReadWatch(again.document_element(), reread, context);  // must not throw
    if (WatchXml(reread) != once)
        std::abort();
    host.CreateElement(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!ParseXml(QByteArrayView(data, static_cast<qsizetype>(size)), document))
        return 0;
    (void)ReadProjectLevelInfo(document);
    const pugi::xml_node root = ProjectRoot(document);
    if (!root)
        return 0;
    TStandaloneProjectHost host;
    host.IntervalLimit = 5;
    try {
        (void)ReadSettingsSections(root, host);
    } catch (const TXmlElementError&) {
    }
    TXmlTextCache texts;
    for (pugi::xml_node watch : root.child("WatchSection").children()) {
        if (watch.type() == pugi::node_element)
            CheckWatch(watch, host, texts);
    }
    pugi::xml_document written;
    const pugi::xml_node project = written.append_child("Project");
    WriteSettingsSections(project, host, QStringLiteral("Fuzz.xml"), false);
    pugi::xml_document reparsed;
    if (!ParseXml(SerializeXml(written), reparsed))
        std::abort();
    return 0;
}
