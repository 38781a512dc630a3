// The field quoting of the program's CSV files. Every log field is quoted with inner
// quotes doubled and line breaks turned into blanks, so a ";" or '"' in a description
// never breaks a file. The splitter honours that quoting and still takes the older files
// whose inner quotes were left single.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// '"' + value with '"' doubled and CR and LF as blanks + '"'.
QString LogQuoted(QStringView value);

// A field of the value export: quoted (inner quotes doubled) only when it holds ";",
// '"' or a line break.
QString ExportField(QStringView value);

// Splits one line of bytes at ";" outside quotes. A quoted field ends at a quote that is
// followed by ";" or the line end; "" inside stands for one quote, and any other quote
// is kept as it is (older files). The views stay valid until the next Split.
class TFieldSplitter {
public:
    const std::vector<std::string_view>& Split(std::string_view line);

private:
    std::vector<std::string_view> fields_;
    std::string scratch_;
};

// Without blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace orvane
