// "General.xaml": the shared value description lists of a folder's projects. Root
// "General", then "ValueDescriptionList" with one "ValueDescription" per list in
// ascending ID order.
#pragma once

#include "watches/ValueDescriptionList.h"

#include <QString>
#include <pugixml.hpp>

namespace orvane {

// The General file beside a project file (an existing one in another letter case is
// taken as it is).
QString GeneralFileName(const QString& projectFileName);

// Replaces the lists by those of the document. An entry that cannot be converted asks
// "Msg_Error_Create_List_Watch" (Yes, No, Yes to all; No stops); an ID that is already
// there is dropped. True when every entry was read.
bool ReadGeneralDocument(const pugi::xml_document& document, TValueDescriptionLists& lists);

// A document of the lists; each list's own lines are cleaned first.
void BuildGeneralDocument(pugi::xml_document& document, const TValueDescriptionLists& lists);

}  // namespace orvane
