/*
 * Shares converted element texts per key: a key keeps up to eight distinct texts, searched
 * linearly, and Lines gives each list key its own nested cache, made on first use.
 */
#include "project/XmlTextCache.h"

#include "project/XmlNodes.h"

namespace orvane {

namespace {

constexpr std::size_t kKeptPerKey = 8;

}  // namespace

QString TXmlTextCache::Text(std::size_t key, std::string_view utf8) {
    if (key >= keys_.size())
        keys_.resize(key + 1);
    TKept& kept = keys_[key];
    if (kept.stopped)
        return xmlvalue::Text(utf8);
    for (const TEntry& entry : kept.entries) {
        if (entry.utf8 == utf8)
            return entry.text;
    }
    QString text = xmlvalue::Text(utf8);
    // A ninth distinct text stops the key for good and frees its entries.
    if (kept.entries.size() == kKeptPerKey) {
        kept.stopped = true;
        kept.entries = {};
    } else {
        kept.entries.push_back({std::string(utf8), text});
    }
    return text;
}

TXmlTextCache& TXmlTextCache::Lines(std::size_t key) {
    if (key >= lists_.size())
        lists_.resize(key + 1);
    if (!lists_[key])
        lists_[key] = std::make_unique<TXmlTextCache>();
    return *lists_[key];
}

}  // namespace orvane
