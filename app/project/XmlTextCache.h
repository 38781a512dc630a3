// Texts read before, by key: the watches of a project repeat most of their texts (types,
// fonts, formulas, value lists), and a text read again shares the QString made the first
// time instead of being converted and allocated once more.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class TXmlTextCache {
public:
    // The element text `utf8` as xmlvalue::Text converts it, shared with an earlier text
    // of the key when the bytes are the same.
    QString Text(std::size_t key, std::string_view utf8);
    // The texts of a list's lines, keyed by line number; `key` names the list.
    TXmlTextCache& Lines(std::size_t key);

private:
    struct TEntry {
        std::string utf8;
        QString text;
    };
    // The distinct texts of one key. A key with more than a few (references,
    // descriptions) stops keeping them: its texts would hardly ever come again.
    struct TKept {
        std::vector<TEntry> entries;
        bool stopped = false;
    };
    std::vector<TKept> keys_;
    std::vector<std::unique_ptr<TXmlTextCache>> lists_;
};

}  // namespace orvane
