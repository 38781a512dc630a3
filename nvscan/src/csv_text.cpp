/*
 * Appends one CSV field to a string, quoting it when it holds a separator, a quote or a line
 * break.
 */
#include "csv_text.h"

namespace nvscan {
namespace {

bool needsQuoting(std::string_view text) {
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

}  // namespace

void appendFirstField(std::string& out, std::string_view text) {
    if (needsQuoting(text)) {
        appendQuoted(out, text);
    } else {
        out += text;
    }
}

void appendField(std::string& out, std::string_view text) {
    if (needsQuoting(text)) {
        out += ',';
        // For a,b the field becomes ," a,b" with the blank inside the quotes.
        appendQuoted(out, std::string(" ") + std::string(text));
    } else {
        out += ", ";
        out += text;
    }
}

}  // namespace nvscan
