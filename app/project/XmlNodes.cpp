/*
 * Converts element text into values and values into element text for the project XML. Reading
 * works on UTF-8 views. ElementUtf8 returns a single text child directly or joins all text
 * children. Each xmlvalue converter tries a fast plain form before the general parser on a
 * QString, and throws TXmlElementError with the element name when no form fits. TXmlReader looks
 * children up by name and gives the default for an absent or empty one. TXmlWriter appends a new
 * child or reuses the first one with the name, then replaces its content with one text node.
 */
#include "project/XmlNodes.h"

#include "project/ColorNames.h"
#include "platform/NumberFormat.h"
#include "project/ProjectValueText.h"
#include "project/XmlTextCache.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <string>
#include <string_view>

namespace orvane {

namespace {

bool IsText(pugi::xml_node node) {
    const pugi::xml_node_type type = node.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// Example: the bytes EF BB BF 41 give the two characters U+FEFF and "A", not only "A".
QString ToQString(std::string_view utf8) {
    // QString::fromUtf8 drops a leading byte order mark, which inside a text is a character
    // of the value: keep it, or every save would cut one off.
    if (utf8.substr(0, 3) == std::string_view("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// All children are removed first, elements included, so the element ends with one text node, or
// with none for an empty text.
void SetElementUtf8(pugi::xml_node element, const char* text) {
    while (pugi::xml_node child = element.first_child())
        element.remove_child(child);
    if (*text)
        element.append_child(pugi::node_pcdata).set_value(text);
}

void SetElementText(pugi::xml_node element, const QString& text) {
    // Encoded into one buffer kept for the next text.
    thread_local QByteArray utf8;
    // Three UTF-8 bytes per UTF-16 unit is the most needed (a surrogate pair is two units and four
    // bytes), plus one byte for the terminator. The thread_local buffer is reused across calls.
    utf8.resize(text.size() * 3 + 1);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(utf8.data(), text);
    *end = '\0';
    SetElementUtf8(element, utf8.constData());
}

// Plain decimal integers, as written, without a detour through QString: an optional
// minus and digits, 18 characters at most (never out of range).
std::optional<qint64> PlainDecimal(std::string_view text) {
    // Example: "-12" gives sign 1, then the digits 1 and 2 give 12, and the result is -12. A lone
    // "-", an empty text, a "+" or a blank give no value. At most 18 digits stay below the qint64
    // limit, so value cannot overflow.
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == sign || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (std::size_t i = sign; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return sign ? -value : value;
}

// A bus address as written: one to eight hexadecimal digits.
std::optional<std::uint32_t> PlainHex(std::string_view text) {
    // Eight hex digits make 32 bits, so the shift never loses a digit. Example: "1A" gives 1, then
    // 16 + 10 = 26.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The load path catches this error and shows the element name in its box.
[[noreturn]] void Fail(const char* name) {
    throw TXmlElementError{QString::fromUtf8(name)};
}

// A plain number with "." or "," as the decimal point, no blanks.
std::optional<double> PointOrCommaToFloat(std::string_view text) {
    // Texts over 64 characters are left to the general path. Commas become points in the copy:
    // "12,5" becomes "12.5", which reads as 12.5.
    std::array<char, 64> shaped;
    if (text.size() > shaped.size())
        return std::nullopt;
    std::replace_copy(text.begin(), text.end(), shaped.begin(), ',', '.');
    return PlainTextToFloat(std::string_view(shaped.data(), text.size()));
}

// The converted value, failing with the name when there is none.
template <typename T>
T Converted(const std::optional<T>& value, const char* name) {
    if (!value)
        Fail(name);
    return *value;
}

// A node's identity, compared without a call into pugixml (a node is a handle).
const void* Handle(pugi::xml_node node) {
    // Null nodes compare equal, so an element without children also passes the first test; IsText
    // then fails on the null node.
    static_assert(sizeof(pugi::xml_node) == sizeof(const void*));
    return std::bit_cast<const void*>(node);
}

}  // namespace

std::string_view ElementUtf8(pugi::xml_node element, std::string& joined) {
    const pugi::xml_node first = element.first_child();
    // Only when the single child is text is a view into the document returned, without a copy; it
    // lives as long as the document. Otherwise text and CDATA children are joined into `joined`,
    // skipping elements and comments: "a<!--x-->b" gives "ab".
    if (Handle(first) == Handle(element.last_child()) && IsText(first))
        return first.value();
    joined.clear();
    for (pugi::xml_node child : element.children()) {
        if (IsText(child))
            joined.append(child.value());
    }
    return joined;
}

namespace xmlvalue {

QString Text(std::string_view utf8) {
    return ToQString(utf8);
}

qint64 Integer(std::string_view text, const char* name, qint64 minimum, qint64 maximum) {
    // A plain value outside the range is dropped and handed to ParseInteger with the same bounds.
    // Example: "3000000000" under INT32 bounds leaves the fast path, and the general parser
    // decides.
    auto value = PlainDecimal(text);
    if (value && (*value < minimum || *value > maximum))
        value.reset();
    if (!value)
        value = ParseInteger(ToQString(text), minimum, maximum);
    if (!value)
        Fail(name);
    return *value;
}

bool Bool(std::string_view text, const char* name) {
    // The forms the program writes are compared directly. Anything else goes to ParseBoolean and
    // throws when that gives no value.
    if (text == "True" || text == "-1")
        return true;
    if (text == "False" || text == "0")
        return false;
    return Converted(ParseBoolean(ToQString(text)), name);
}

double Float(std::string_view text, const char* name) {
    // Whole numbers first ("-0" is the negative zero the general path makes of it).
    if (const auto whole = PlainDecimal(text); whole && (*whole != 0 || text[0] != '-'))
        return static_cast<double>(*whole);
    // The forms the program writes ("12,5", older files "12.5"), read without a QString;
    // any other form (blanks, other characters) takes the general path.
    if (const auto plain = PointOrCommaToFloat(text))
        return *plain;
    return Converted(ParseFloat(ToQString(text)), name);
}

TColor Color(std::string_view text, const char* name) {
    // An exact colour name is taken first; any other text goes to ParseColorText.
    if (const auto named = ColorFromExactName(text))
        return *named;
    return Converted(ParseColorText(ToQString(text)), name);
}

std::uint32_t BusAddress(std::string_view text) {
    // This converter never calls Fail: a text that is not plain hex goes to ParseBusAddress, whose
    // result is returned as it is.
    if (const auto plain = PlainHex(text))
        return *plain;
    return ParseBusAddress(ToQString(text));
}

}  // namespace xmlvalue

bool TXmlReader::Has(const char* name) const {
    return static_cast<bool>(Find(name));
}

std::optional<std::string_view> TXmlReader::Utf8(const char* name, std::string& joined) const {
    const pugi::xml_node child = Find(name);
    if (!child)
        return std::nullopt;
    const std::string_view text = ElementUtf8(child, joined);
    // An element that exists but has no text counts as absent, so the caller's default applies.
    if (text.empty())
        return std::nullopt;
    return text;
}

// The default for an absent or empty child, else its text converted.
template <typename T, typename Convert>
T TXmlReader::Read(const char* name, T defaultValue, Convert convert) const {
    // `joined` lives in this frame, so the view from Utf8 is converted before it goes out of
    // scope.
    std::string joined;
    const auto utf8 = Utf8(name, joined);
    return utf8 ? convert(*utf8) : defaultValue;
}

QString TXmlReader::Text(const char* name, const QString& defaultValue) const {
    return Read(name, defaultValue, xmlvalue::Text);
}

qint64 TXmlReader::Integer(const char* name, qint64 defaultValue, qint64 minimum,
                           qint64 maximum) const {
    return Read(name, defaultValue, [&](std::string_view text) {
        return xmlvalue::Integer(text, name, minimum, maximum);
    });
}

int TXmlReader::Int(const char* name, int defaultValue) const {
    return static_cast<int>(Integer(name, defaultValue, INT32_MIN, INT32_MAX));
}

// Example: "-1" passes the range and casts to 0xFFFFFFFF, the same value "4294967295" gives.
std::uint32_t TXmlReader::Cardinal(const char* name, std::uint32_t defaultValue) const {
    // A negative number is the 32-bit pattern it stands for.
    return static_cast<std::uint32_t>(Integer(name, defaultValue, INT32_MIN, UINT32_MAX));
}

bool TXmlReader::Bool(const char* name, bool defaultValue) const {
    return Read(name, defaultValue, [name](std::string_view text) { return xmlvalue::Bool(text, name); });
}

double TXmlReader::Float(const char* name, double defaultValue) const {
    return Read(name, defaultValue, [name](std::string_view text) { return xmlvalue::Float(text, name); });
}

TColor TXmlReader::Color(const char* name, TColor defaultValue) const {
    return Read(name, defaultValue, [name](std::string_view text) { return xmlvalue::Color(text, name); });
}

std::uint32_t TXmlReader::BusAddress(const char* name) const {
    // An absent or empty address reads as 0.
    return Read(name, 0u, xmlvalue::BusAddress);
}

QStringList TXmlReader::Strings(const char* name, TXmlTextCache* lines) const {
    QStringList texts;
    std::string joined;
    // A missing list element is a null node with no children, so the result is empty. Only element
    // children count. When a cache is given, each line's index in the list is its key in the
    // cache.
    for (pugi::xml_node line : Find(name).children()) {
        if (line.type() != pugi::node_element)
            continue;
        const std::string_view utf8 = ElementUtf8(line, joined);
        texts.append(lines ? lines->Text(static_cast<std::size_t>(texts.size()), utf8)
                           : ToQString(utf8));
    }
    return texts;
}

pugi::xml_node TXmlWriter::Element(const char* name) {
    // In Append mode a repeated name makes a new element. Otherwise the first child with the name
    // is reused and its content replaced.
    return mode_ == TMode::Append ? parent_.append_child(name) : FindOrAddChild(parent_, name);
}

void TXmlWriter::Text(const char* name, const QString& value) {
    SetElementText(Element(name), value);
}

void TXmlWriter::Int(const char* name, qint64 value) {
    char digits[24] = {};
    // The last byte stays 0 as the terminator; the 23 bytes before it hold the 20 characters of
    // the most negative qint64.
    std::to_chars(digits, digits + sizeof digits - 1, value);
    SetElementUtf8(Element(name), digits);
}

void TXmlWriter::BoolWord(const char* name, bool value) {
    Text(name, BooleanWordText(value));
}

void TXmlWriter::BoolNumber(const char* name, bool value) {
    Text(name, BooleanNumberText(value));
}

void TXmlWriter::Float(const char* name, double value) {
    Text(name, FloatText(value));
}

void TXmlWriter::Color(const char* name, TColor value) {
    Text(name, ColorToText(value));
}

void TXmlWriter::BusAddress(const char* name, std::uint32_t value) {
    Text(name, BusAddressText(value));
}

void TXmlWriter::Strings(const char* name, const QStringList& lines) {
    pugi::xml_node list = Element(name);
    // Clears old lines and any text before the Value children are appended, one per line.
    SetElementText(list, QString());
    for (const QString& line : lines)
        SetElementText(list.append_child("Value"), line);
}

pugi::xml_node FindOrAddChild(pugi::xml_node parent, const char* name) {
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

void RemoveChildrenExcept(pugi::xml_node parent, const char* prefix, const QStringList& keep) {
    const QString start = QString::fromUtf8(prefix);
    // `next` is taken before any removal. Only elements whose name starts with prefix and is not
    // in keep are removed: prefix "Dev" with keep {"Dev1"} removes Dev2 and keeps Dev1 and Other.
    for (pugi::xml_node child = parent.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        const QString name = QString::fromUtf8(child.name());
        if (child.type() == pugi::node_element && name.startsWith(start) && !keep.contains(name))
            parent.remove_child(child);
        child = next;
    }
}

}  // namespace orvane
