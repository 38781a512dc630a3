// Tables of the elements a record is stored as: one row per element with its name, its
// value form, its default and when it is written. A table reads a record in row order
// and writes it in the same order, so reader and writer can never disagree on a name.
#pragma once

#include "project/XmlNodes.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <functional>
#include <string_view>
#include <vector>

namespace orvane {

// Value forms of a row: read from an element (its default when absent or empty), read
// from an element's non-empty text, and written.
namespace xmlkind {
struct Text {
    using T = QString;
    static T Read(const TXmlReader& r, const char* n, const T& d) { return r.Text(n, d); }
    static T FromUtf8(std::string_view text, const char*) { return xmlvalue::Text(text); }
    static void Write(TXmlWriter& w, const char* n, const T& v) { w.Text(n, v); }
};
struct Int {
    using T = int;
    static T Read(const TXmlReader& r, const char* n, T d) { return r.Int(n, d); }
    static T FromUtf8(std::string_view text, const char* n) {
        return static_cast<T>(xmlvalue::Integer(text, n, INT32_MIN, INT32_MAX));
    }
    static void Write(TXmlWriter& w, const char* n, T v) { w.Int(n, v); }
};
// A colour stored as a decimal integer (negative for the values above 0x7FFFFFFF).
struct IntColor : Int {
    static T Read(const TXmlReader& r, const char* n, T d) {
        return static_cast<T>(r.Cardinal(n, static_cast<std::uint32_t>(d)));
    }
    static T FromUtf8(std::string_view text, const char* n) {
        return static_cast<T>(xmlvalue::Integer(text, n, INT32_MIN, UINT32_MAX));
    }
};
// An unsigned field narrower than 32 bits: a stored value outside its range saturates.
template <typename Unsigned>
struct Saturated {
    using T = Unsigned;
    static T Read(const TXmlReader& r, const char* n, T d) {
        const qint64 value = r.Integer(n, d, INT64_MIN, INT64_MAX);
        return Saturate(value);
    }
    static T FromUtf8(std::string_view text, const char* n) {
        return Saturate(xmlvalue::Integer(text, n, INT64_MIN, INT64_MAX));
    }
    static T Saturate(qint64 value) {
        return static_cast<T>(std::clamp<qint64>(value, 0, std::numeric_limits<T>::max()));
    }
    static void Write(TXmlWriter& w, const char* n, T v) { w.Int(n, v); }
};
using Byte = Saturated<std::uint8_t>;
using Word = Saturated<std::uint16_t>;
struct Cardinal {
    using T = std::uint32_t;
    static T Read(const TXmlReader& r, const char* n, T d) { return r.Cardinal(n, d); }
    static T FromUtf8(std::string_view text, const char* n) {
        return static_cast<T>(xmlvalue::Integer(text, n, INT32_MIN, UINT32_MAX));
    }
    static void Write(TXmlWriter& w, const char* n, T v) { w.Int(n, v); }
};
struct BoolWord {
    using T = bool;
    static T Read(const TXmlReader& r, const char* n, T d) { return r.Bool(n, d); }
    static T FromUtf8(std::string_view text, const char* n) { return xmlvalue::Bool(text, n); }
    static void Write(TXmlWriter& w, const char* n, T v) { w.BoolWord(n, v); }
};
struct BoolNumber : BoolWord {
    static void Write(TXmlWriter& w, const char* n, T v) { w.BoolNumber(n, v); }
};
struct Float {
    using T = double;
    static T Read(const TXmlReader& r, const char* n, T d) { return r.Float(n, d); }
    static T FromUtf8(std::string_view text, const char* n) { return xmlvalue::Float(text, n); }
    static void Write(TXmlWriter& w, const char* n, T v) { w.Float(n, v); }
};
struct BusAddress {
    using T = std::uint32_t;
    static T Read(const TXmlReader& r, const char* n, T) { return r.BusAddress(n); }
    static T FromUtf8(std::string_view text, const char*) { return xmlvalue::BusAddress(text); }
    static void Write(TXmlWriter& w, const char* n, T v) { w.BusAddress(n, v); }
};
struct Color {
    using T = TColor;
    static T Read(const TXmlReader& r, const char* n, T d) { return r.Color(n, d); }
    static T FromUtf8(std::string_view text, const char* n) { return xmlvalue::Color(text, n); }
    static void Write(TXmlWriter& w, const char* n, T v) { w.Color(n, v); }
};
struct Strings {
    using T = QStringList;
    static T Read(const TXmlReader& r, const char* n, const T&) { return r.Strings(n); }
    static void Write(TXmlWriter& w, const char* n, const T& v) { w.Strings(n, v); }
};
}  // namespace xmlkind

enum class TWrite { WhenNotDefault, Always };

struct TNoContext {};

template <typename Record, typename Context = TNoContext>
struct TXmlField {
    std::function<void(const TXmlReader&, Record&, const Context&)> read;
    std::function<void(TXmlWriter&, Record&)> write;
    std::vector<const char*> elements;  // the elements it reads, in file order
};

// A field reached through `access`, which returns a reference into the record.
template <typename Kind, typename Record, typename Context = TNoContext, typename Access>
TXmlField<Record, Context> XmlField(const char* element, typename Kind::T defaultValue,
                                    Access access, TWrite rule) {
    return {[=](const TXmlReader& reader, Record& record, const Context&) {
                access(record) = Kind::Read(reader, element, defaultValue);
            },
            [=](TXmlWriter& writer, Record& record) {
                const auto& value = access(record);
                if (rule == TWrite::Always || !(value == defaultValue))
                    Kind::Write(writer, element, value);
            },
            {element}};
}

template <typename Kind, typename Record, typename Context = TNoContext, typename F>
TXmlField<Record, Context> XmlMember(const char* element, typename Kind::T defaultValue,
                                     F Record::*member, TWrite rule) {
    return XmlField<Kind, Record, Context>(
        element, defaultValue, [member](Record& record) -> F& { return record.*member; }, rule);
}

template <typename Record>
void ReadFields(const std::vector<TXmlField<Record>>& fields, const TXmlReader& reader,
                Record& record) {
    for (const auto& field : fields)
        field.read(reader, record, TNoContext{});
}

template <typename Record, typename Context>
void WriteFields(const std::vector<TXmlField<Record, Context>>& fields, TXmlWriter& writer,
                 Record& record) {
    for (const auto& field : fields)
        field.write(writer, record);
}

}  // namespace orvane
