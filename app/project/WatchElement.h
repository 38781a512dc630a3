// One watch record as a "Watch" element of a project file: every stored field as a child
// element, written only when it differs from its default (a few always), read back with
// the file's defaults for absent elements.
#pragma once

#include "project/XmlNodes.h"
#include "project/XmlTextCache.h"
#include "watches/SetData.h"

#include <pugixml.hpp>

namespace orvane {

struct TWatchElementContext {
    const TValueDescriptionLists* SharedLists = nullptr;  // the project's shared lists
    int PixelsPerInch = 96;
    // Texts read before, kept over the watches of one load; none: every text is new.
    TXmlTextCache* Texts = nullptr;
};

// Replaces the record by the watch the element holds: every stored field from its
// element or its default; Address 0, the Original... fields following the geometry and
// the font. A value that cannot be converted throws TXmlElementError naming its
// element; the record is then left as it was.
void XMLReadWatch(pugi::xml_node watch, TSetData& record, const TWatchElementContext& context);
TSetData XMLReadWatch(pugi::xml_node watch, const TWatchElementContext& context);

// Appends the record's elements to an empty "Watch" element. The record itself is
// brought in line first: AlterValue is set when editing is limited, and a list of its
// own is cleaned of meaningless lines.
void XMLWriteWatch(pugi::xml_node watch, TSetData& record);

// The font height a point size gives on a screen: minus size × pixels per inch ÷ 72,
// rounded.
int FontHeightForSize(int size, int pixelsPerInch);

}  // namespace orvane
