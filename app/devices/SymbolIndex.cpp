#include "devices/SymbolIndex.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

namespace orvane {

namespace {

// Below this size a walk through the table is as quick as building an index.
constexpr qsizetype kIndexedFromSize = 64;
// Indexes kept at once; a pass over the devices of a project touches a few tables.
constexpr std::size_t kKeptIndexes = 16;

// Hash and equality folding each UTF-16 unit: the same as QStringView::compare with
// Qt::CaseInsensitive for text without surrogate pairs (such names take the linear walk).
struct TFoldedHash {
    std::size_t operator()(QStringView text) const {
        std::uint64_t hash = 14695981039346656037ull;
        for (QChar c : text) {
            hash ^= QChar::toCaseFolded(c.unicode());
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct TFoldedEqual {
    bool operator()(QStringView a, QStringView b) const {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (QChar::toCaseFolded(a[i].unicode()) != QChar::toCaseFolded(b[i].unicode()))
                return false;
        return true;
    }
};

struct TSymbolIndex {
    QStringList table;  // a shared copy: keeps the indexed entries alive and unchanged
    std::unordered_map<QStringView, qsizetype, TFoldedHash, TFoldedEqual> firstByName;
};

std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::list<TSymbolIndex>& Cache() {
    static std::list<TSymbolIndex> cache;
    return cache;
}

QStringView NameOf(const QString& entry) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    return equals < 0 ? QStringView() : QStringView(entry).left(equals);
}

void Build(TSymbolIndex& index) {
    index.firstByName.reserve(static_cast<std::size_t>(index.table.size()));
    for (qsizetype i = 0; i < index.table.size(); ++i) {
        const QString& entry = index.table.at(i);
        if (entry.contains(QLatin1Char('=')))
            index.firstByName.try_emplace(NameOf(entry), i);  // the first entry stays
    }
}

// The index of `table`, built when the table is new or has changed since.
const TSymbolIndex& IndexFor(const QStringList& table) {
    std::list<TSymbolIndex>& cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->table.isSharedWith(table)) {
            cache.splice(cache.begin(), cache, it);
            return cache.front();
        }
    }
    // A table only the cache still holds was changed or dropped by its owner.
    cache.remove_if([](const TSymbolIndex& index) { return index.table.isDetached(); });
    cache.push_front(TSymbolIndex{table, {}});
    Build(cache.front());
    if (cache.size() > kKeptIndexes)
        cache.pop_back();
    return cache.front();
}

bool HasSurrogates(QStringView text) {
    for (QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

}  // namespace

const QString* FindSymbolLinear(const QStringList& table, QStringView name) {
    for (const QString& entry : table) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals == name.size() &&
            QStringView(entry).left(equals).compare(name, Qt::CaseInsensitive) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const QString* FindSymbolIndexed(const QStringList& table, QStringView name) {
    if (table.size() < kIndexedFromSize || HasSurrogates(name))
        return FindSymbolLinear(table, name);
    std::lock_guard lock(CacheMutex());
    const TSymbolIndex& index = IndexFor(table);
    const auto found = index.firstByName.find(name);
    return found == index.firstByName.end() ? nullptr : &table.at(found->second);
}

}  // namespace orvane
