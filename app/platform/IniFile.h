// INI files as Windows profile files behave: sections "[name]" and lines "key=value",
// names compared without regard to case, blanks around names and values dropped, values
// taken raw (no escapes, no quotes removed, commas are plain text). There is no comment
// syntax: a line without "=" is kept as it stands but names no key, and a key may begin
// with "#" or ";" or contain blanks. The first line of a key wins when it is repeated.
//
// The file is read once into memory; changes stay there until UpdateFile writes the whole
// file atomically, every line the program did not change kept in its place and order.
// Text is Windows-1252 (a file with a UTF-8 or UTF-16 byte-order mark keeps it), line ends CR LF.
#pragma once

#include "platform/TextFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orvane {

class TIniFile {
public:
    TIniFile() = default;
    // Reads `path` at once; a missing file is an empty one (see Load).
    explicit TIniFile(const QString& path);

    // Reads the file. A missing file gives an empty INI and true; a file that exists but
    // cannot be read gives false and an explanation, and the INI stays empty.
    bool Load(const QString& path, QString* error = nullptr);
    // Parses INI text (a fuzz target and tests feed it directly).
    void LoadFromText(const QString& text);

    const QString& FileName() const { return path_; }
    bool FileExisted() const { return fileExisted_; }
    bool Modified() const { return modified_; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // The raw value with blanks around it removed; `defaultValue` when the key is absent.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // An integer as the profile API reads one: decimal with a sign, or hexadecimal after
    // "$" or "0x"; `defaultValue` when absent or not a number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // "1"/"0" as written, also "true"/"false" and "yes"/"no" in any case, and any other
    // integer (nonzero = true); `defaultValue` otherwise.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // A number in the program's format ("." or "," as the decimal separator).
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    // The value, or nothing when the key is absent.
    std::optional<QString> TryReadString(const QString& section, const QString& key) const;

    // Names of the sections in file order.
    QStringList ReadSections() const;
    // Key names of a section in file order, duplicates kept.
    QStringList ReadSection(const QString& section) const;
    // Every line of a section that holds a key, as "key=value" (names and values as
    // written, blanks around them removed), duplicates kept.
    QStringList ReadSectionValues(const QString& section) const;

    // Every line of a section that is not blank, as written with blanks around it removed,
    // those without "=" included.
    QStringList ReadSectionLines(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"
    void WriteFloat(const QString& section, const QString& key, double value);

    // Adds the section, empty, at the end when it is absent.
    void AddSection(const QString& section);
    // Removes the section with every line in it; nothing when it is absent.
    void EraseSection(const QString& section);
    // Removes every line of the key in the section.
    void DeleteKey(const QString& section, const QString& key);
    // Removes the section's lines that read `line` with blanks around them removed.
    void DeleteLine(const QString& section, const QString& line);

    // Writes the whole file atomically. A new file gets `newFilePermissions` (octal, as
    // open(2) takes them, less the umask) from its first byte on; 0 leaves the process
    // default. An existing file keeps its own, never loosened.
    bool UpdateFile(QString* error = nullptr, int newFilePermissions = 0);

    // The file's text as UpdateFile would write it.
    QString ToText() const;

private:
    struct Line {
        QString text;  // the line as read or written
        QString key;   // empty for a line that names no key
        QString value;
    };
    struct Section {
        QString name;        // empty name: lines before the first section header
        QString headerText;  // the header line as read
        std::vector<Line> lines;
        bool added = false;  // created by a write, not read from the file
    };

    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;
    const Line* FindLine(const QString& section, const QString& key) const;
    void EraseLines(const QString& section, const std::function<bool(const Line&)>& matches);

    QString path_;
    bool fileExisted_ = false;
    bool modified_ = false;
    TTextEncoding encoding_ = TTextEncoding::Windows1252;  // kept when the file is written
    std::vector<Section> sections_;
};

}  // namespace orvane
