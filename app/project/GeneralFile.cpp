/*
 * Converts between General.xaml documents and the shared value description lists. Reading clears
 * the lists and counts the element entries for progress. It then reads each entry and adds it
 * unless its ID is -1 or already taken; a conversion error asks whether to go on. Writing rebuilds
 * the document from scratch and writes only the fields that differ from their defaults.
 */
#include "project/GeneralFile.h"

#include "platform/DebugTrace.h"
#include "platform/FileLookup.h"
#include "project/ProjectMessages.h"
#include "project/XmlNodes.h"

#include <QFileInfo>

namespace orvane {

namespace {

// Absent fields take defaults; a missing ID gives -1, which AddList drops. The value and color
// lines pass through CheckValueList and CheckColorList.
TValueDescriptionListPtr ReadValueDescription(const TXmlReader& entry) {
    auto list = std::make_shared<TValueDescriptionList>();
    list->ID = entry.Int("ID", -1);
    list->Description = entry.Text("Description");
    list->ValueList = entry.Strings("ValueList");
    list->ColorList = entry.Strings("ColorList");
    list->UseDescriptionAsInputList = entry.Bool("UseDescriptionAsInputList", false);
    list->UseRawValueInsteadOutputValue = entry.Bool("UseRawValueInsteadOutputValue", false);
    CheckValueList(list->ValueList);
    CheckColorList(list->ColorList);
    return list;
}

void AddList(TValueDescriptionLists& lists, TValueDescriptionListPtr list) {
    // The first list with an ID wins: a later entry with the same ID is traced and dropped, and so
    // is one without an ID (-1).
    if (list->ID == -1 || lists.GeneralValueDescriptionListIdExist(list->ID)) {
        DebugTrace(QStringLiteral("General file: list dropped, its ID is ") +
                   QString::number(list->ID));
        return;
    }
    lists.UpdateGeneralValueDescriptionList(list->ID, list);
}

}  // namespace

QString GeneralFileName(const QString& projectFileName) {
    const QString name = QFileInfo(projectFileName).absolutePath() + QStringLiteral("/General.xaml");
    // An empty lookup result means no file matches in another letter case, and the exact-case name
    // is used.
    const QString existing = FindPathIgnoringCase(name);
    return existing.isEmpty() ? name : existing;
}

bool ReadGeneralDocument(const pugi::xml_document& document, TValueDescriptionLists& lists) {
    lists.Clear();
    const pugi::xml_node root = document.document_element();
    if (QByteArrayView(root.name()) != QByteArrayView("General"))
        return false;
    // A missing section gives an empty node, so both loops do nothing and the read succeeds with
    // no lists.
    const pugi::xml_node section = root.child("ValueDescriptionList");
    // Element children are counted first so progress can show handled of total; comments and text
    // nodes are skipped in both loops.
    int total = 0;
    for (pugi::xml_node entry : section.children())
        total += entry.type() == pugi::node_element ? 1 : 0;
    TContinueQuestion question(QStringLiteral("Msg_Error_Create_List_Watch"));
    bool whole = true;
    int handled = 0;
    for (pugi::xml_node entry : section.children()) {
        if (entry.type() != pugi::node_element)
            continue;
        try {
            AddList(lists, ReadValueDescription(TXmlReader(entry)));
        } catch (const TXmlElementError&) {
            whole = false;
            if (!question.ContinueAfterFailure())
                break;
        }
        // A failed entry still counts as handled, so progress reaches the total even when the user
        // chose to go on past failures.
        ++handled;
        ShowLoadProgress(handled, total);
    }
    return whole;
}

void BuildGeneralDocument(pugi::xml_document& document, const TValueDescriptionLists& lists) {
    document.reset();
    pugi::xml_node section = document.append_child("General").append_child("ValueDescriptionList");
    for (const TValueDescriptionListPtr& list : lists.Lists()) {
        CheckValueList(list->ValueList);
        CheckColorList(list->ColorList);
        TXmlWriter entry(section.append_child("ValueDescription"), TXmlWriter::TMode::Append);
        if (list->ID != -1)
            entry.Int("ID", list->ID);
        if (!list->Description.isEmpty())
            entry.Text("Description", list->Description);
        if (!list->ValueList.isEmpty())
            entry.Strings("ValueList", list->ValueList);
        if (!list->ColorList.isEmpty())
            entry.Strings("ColorList", list->ColorList);
        if (list->UseDescriptionAsInputList)
            entry.BoolWord("UseDescriptionAsInputList", true);
        if (list->UseRawValueInsteadOutputValue)
            entry.BoolWord("UseRawValueInsteadOutputValue", true);
    }
}

}  // namespace orvane
