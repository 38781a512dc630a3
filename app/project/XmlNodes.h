// Reading and writing the child elements of one element in the project files' value
// forms. A reader takes the default for an absent or empty child and throws
// TXmlElementError naming the child when its text cannot be converted; the operation
// that reads catches it and reports the name. Only element children count.
#pragma once

#include "watches/SetData.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <pugixml.hpp>

namespace orvane {

class TXmlTextCache;

struct TXmlElementError {
    QString Element;  // the child that could not be converted, or "Unknown"
};

// The element's text in UTF-8: a view into the document when it is a single text node
// (the usual case), else the text nodes joined in `joined`.
std::string_view ElementUtf8(pugi::xml_node element, std::string& joined);

// One element's text (not empty) converted from its value form; a text that cannot be
// converted throws TXmlElementError with `name`.
namespace xmlvalue {
QString Text(std::string_view utf8);
qint64 Integer(std::string_view text, const char* name, qint64 minimum, qint64 maximum);
bool Bool(std::string_view text, const char* name);
double Float(std::string_view text, const char* name);
TColor Color(std::string_view text, const char* name);
std::uint32_t BusAddress(std::string_view text);
}  // namespace xmlvalue

class TXmlReader {
public:
    explicit TXmlReader(pugi::xml_node parent) : parent_(parent) {}
    virtual ~TXmlReader() = default;
    TXmlReader(const TXmlReader&) = default;
    TXmlReader& operator=(const TXmlReader&) = default;

    bool Has(const char* name) const;
    QString Text(const char* name, const QString& defaultValue = QString()) const;
    int Int(const char* name, int defaultValue) const;
    std::uint32_t Cardinal(const char* name, std::uint32_t defaultValue) const;
    bool Bool(const char* name, bool defaultValue) const;
    double Float(const char* name, double defaultValue) const;
    TColor Color(const char* name, TColor defaultValue) const;
    std::uint32_t BusAddress(const char* name) const;  // absent or empty: 0
    // An integer within [minimum, maximum], in any of the integer forms.
    qint64 Integer(const char* name, qint64 defaultValue, qint64 minimum, qint64 maximum) const;
    // The texts of the child's element children; with `lines`, each line shares the text
    // of the same line read before when it is the same.
    QStringList Strings(const char* name, TXmlTextCache* lines = nullptr) const;
    TXmlReader Child(const char* name) const { return TXmlReader(Find(name)); }
    pugi::xml_node Node() const { return parent_; }

protected:
    // The child element of that name (the first one), or a null node.
    virtual pugi::xml_node Find(const char* name) const { return parent_.child(name); }

private:
    template <typename T, typename Convert>
    T Read(const char* name, T defaultValue, Convert convert) const;
    // The child's text, or nothing when it is absent or empty.
    std::optional<std::string_view> Utf8(const char* name, std::string& joined) const;

    pugi::xml_node parent_;
};

// Writes children in one of two ways: appending to a fresh element, or setting the
// children of an existing one in place (created at the end when absent).
class TXmlWriter {
public:
    enum class TMode { Append, InPlace };
    TXmlWriter(pugi::xml_node parent, TMode mode) : parent_(parent), mode_(mode) {}

    void Text(const char* name, const QString& value);
    void Int(const char* name, qint64 value);
    void BoolWord(const char* name, bool value);
    void BoolNumber(const char* name, bool value);
    void Float(const char* name, double value);
    void Color(const char* name, TColor value);
    void BusAddress(const char* name, std::uint32_t value);
    // One child "Value" per line; children already there are removed first.
    void Strings(const char* name, const QStringList& lines);
    // The child element to write into (found or added as the mode says).
    pugi::xml_node Element(const char* name);

private:
    pugi::xml_node parent_;
    TMode mode_;
};

// The first child element of that name, added at the end when there is none.
pugi::xml_node FindOrAddChild(pugi::xml_node parent, const char* name);

// Removes every child element of `parent` whose name starts with `prefix` and is not
// in `keep`.
void RemoveChildrenExcept(pugi::xml_node parent, const char* prefix, const QStringList& keep);

}  // namespace orvane
