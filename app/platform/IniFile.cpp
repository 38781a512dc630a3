/*
 * Holds an INI file in memory as a list of sections, each a list of lines that keep their text as
 * read beside the parsed key and value, so ToText reproduces untouched lines unchanged. Once any
 * section exists, sections_[0] is the nameless block before the first header; every lookup starts
 * at index 1, so keys there are never found by name. Load decodes the file via ReadTextFile and
 * remembers its encoding, and reads go through FindSection and FindLine. Writes edit lines in
 * place and set modified_, and UpdateFile serialises with ToText and writes through WriteTextFile.
 */
#include "platform/IniFile.h"

#include "platform/NumberFormat.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" with blanks allowed around it; the name between the first "[" and the last "]".
std::optional<QString> SectionHeaderName(const QString& line) {
    // Example: "  [ Ports ]  " gives "Ports", and "[a]x]" gives "a]x"; "[]" gives an empty name.
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// Creates `path` empty with `permissions` (as open(2) takes them); a file that appeared
// meanwhile is left as it is.
bool CreateEmptyFile(const QString& path, int permissions, QString* error) {
    // O_EXCL makes the call fail with EEXIST instead of truncating a file that appeared in the
    // meantime; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          static_cast<mode_t>(permissions));
    if (fd >= 0)
        return ::close(fd) == 0;
    if (errno == EEXIST)
        return true;
    if (error)
        *error = QStringLiteral("cannot create ") + path + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

}  // namespace

TIniFile::TIniFile(const QString& path) {
    Load(path);
}

bool TIniFile::Load(const QString& path, QString* error) {
    // All state is reset before reading, so a failed read leaves an empty INI that still points at
    // the new path.
    path_ = path;
    sections_.clear();
    modified_ = false;
    // Windows-1252 is the default for a new file; only a successful read replaces it with the
    // file's own encoding.
    encoding_ = TTextEncoding::Windows1252;
    fileExisted_ = QFileInfo::exists(path);
    if (!fileExisted_)
        return true;
    const auto content = ReadTextFile(path, error);
    if (!content)
        return false;
    encoding_ = content->encoding;
    LoadFromText(content->text);
    return true;
}

void TIniFile::LoadFromText(const QString& text) {
    sections_.clear();
    // Lines before any header go into this nameless first section, so text without headers ends up
    // entirely in section 0.
    sections_.push_back(Section{});
    for (const QString& raw : SplitLines(text)) {
        if (const auto name = SectionHeaderName(raw)) {
            sections_.push_back(Section{*name, raw, {}, false});
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype equals = raw.indexOf(u'=');
        // equals > 0 means a line starting with "=" names no key. Example: " Baud = 9600 " gives
        // key "Baud" and value "9600", and "a=b=c" gives key "a" and value "b=c".
        if (equals > 0) {
            line.key = raw.left(equals).trimmed();
            line.value = raw.mid(equals + 1).trimmed();
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

TIniFile::Section* TIniFile::FindSection(const QString& name) {
    // Starting at 1 skips the nameless block. The first matching name wins, so a later section
    // with a repeated name is never reached by reads or writes.
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (SameName(sections_[i].name, name))
            return &sections_[i];
    return nullptr;
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const {
    return const_cast<TIniFile*>(this)->FindSection(name);
}

const TIniFile::Line* TIniFile::FindLine(const QString& section, const QString& key) const {
    const Section* found = FindSection(section);
    // A blank key returns null here, so lines without "=" (whose key is empty) can never match.
    if (!found || key.trimmed().isEmpty())
        return nullptr;
    const QString wanted = key.trimmed();
    for (const Line& line : found->lines)
        if (!line.key.isEmpty() && SameName(line.key, wanted))
            return &line;
    return nullptr;
}

bool TIniFile::SectionExists(const QString& section) const {
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return FindLine(section, key) != nullptr;
}

std::optional<QString> TIniFile::TryReadString(const QString& section, const QString& key) const {
    if (const Line* line = FindLine(section, key))
        return line->value;
    return std::nullopt;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    return TryReadString(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto text = TryReadString(section, key);
    if (!text)
        return defaultValue;
    const auto value = TextToInt(*text);
    // A number outside the 32-bit int range yields defaultValue rather than a wrapped value.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return defaultValue;
    return static_cast<int>(*value);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    const auto text = TryReadString(section, key);
    if (!text)
        return defaultValue;
    // Words are checked before numbers. "Yes" gives true, "2" gives true, "0" gives false, and
    // "maybe" gives defaultValue.
    if (SameName(*text, QStringLiteral("true")) || SameName(*text, QStringLiteral("yes")))
        return true;
    if (SameName(*text, QStringLiteral("false")) || SameName(*text, QStringLiteral("no")))
        return false;
    const auto value = TextToInt(*text);
    return value ? *value != 0 : defaultValue;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    const auto text = TryReadString(section, key);
    if (!text)
        return defaultValue;
    return TryTextToFloat(*text).value_or(defaultValue);
}

QStringList TIniFile::ReadSections() const {
    QStringList names;
    for (std::size_t i = 1; i < sections_.size(); ++i)
        names.append(sections_[i].name);
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.key.isEmpty())
                keys.append(line.key);
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList values;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.key.isEmpty())
                values.append(line.key + u'=' + line.value);
    return values;
}

QStringList TIniFile::ReadSectionLines(const QString& section) const {
    QStringList lines;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.text.trimmed().isEmpty())
                lines.append(line.text.trimmed());
    return lines;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString name = key.trimmed();
    // A key containing "=" or a line break would parse back differently ("a=b" would read as key
    // "a"), so such keys are dropped silently.
    if (name.isEmpty() || name.contains(u'=') || name.contains(u'\r') || name.contains(u'\n'))
        return;
    QString clean = value;
    // Line breaks inside the value become spaces so the entry stays on one line; "a\nb" is stored
    // as "a b".
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    clean = clean.trimmed();
    // AddSection guarantees the section exists, so target below is never null.
    AddSection(section);
    Section* target = FindSection(section);
    for (Line& line : target->lines) {
        if (!line.key.isEmpty() && SameName(line.key, name)) {
            // Only the first line of a repeated key is updated. A line with the same value but
            // different spacing, such as "Baud = 9600", is rewritten as "Baud=9600" and counts as
            // a change.
            if (line.value != clean || line.text != line.key + u'=' + clean) {
                line.value = clean;
                line.text = line.key + u'=' + clean;
                modified_ = true;
            }
            return;
        }
    }
    // New keys go after the section's last key line, before trailing blank lines.
    auto insertAt = target->lines.end();
    // Example: with lines "a=1", "", "", the loop stops before the first blank line, so the blank
    // lines that separate this section from the next header stay at the end.
    while (insertAt != target->lines.begin() && std::prev(insertAt)->text.trimmed().isEmpty())
        --insertAt;
    target->lines.insert(insertAt, Line{name + u'=' + clean, name, clean});
    modified_ = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, FloatToText(value));
}

void TIniFile::AddSection(const QString& section) {
    // An INI that is still empty (default-constructed, or loaded from a missing file) gets its
    // nameless block first, so named sections start at index 1.
    if (sections_.empty())
        sections_.push_back(Section{});
    if (FindSection(section))
        return;
    // The lookup ignores case, so writing to "PORTS" reuses an existing "Ports" section and adds
    // nothing.
    const QString header = u'[' + section.trimmed() + u']';
    sections_.push_back(Section{section.trimmed(), header, {}, true});
    modified_ = true;
}

void TIniFile::EraseSection(const QString& section) {
    for (std::size_t i = 1; i < sections_.size(); ++i) {
        if (SameName(sections_[i].name, section)) {
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            modified_ = true;
            // Stepping back keeps i on the element that moved into the erased slot, so every
            // section with the name is removed, duplicates included.
            --i;
        }
    }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    const QString wanted = key.trimmed();
    EraseLines(section, [&](const Line& line) { return !line.key.isEmpty() && SameName(line.key, wanted); });
}

void TIniFile::DeleteLine(const QString& section, const QString& line) {
    const QString wanted = line.trimmed();
    EraseLines(section, [&](const Line& candidate) { return candidate.text.trimmed() == wanted; });
}

void TIniFile::EraseLines(const QString& section, const std::function<bool(const Line&)>& matches) {
    Section* found = FindSection(section);
    if (!found)
        return;
    const auto before = found->lines.size();
    std::erase_if(found->lines, matches);
    // modified_ becomes true only when a line was actually removed; if it was already true, it
    // stays true.
    modified_ = modified_ || found->lines.size() != before;
}

QString TIniFile::ToText() const {
    QStringList lines;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (i > 0) {
            // A section the program added is set apart by one blank line.
            if (sections_[i].added && !lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines.append(QString());
            lines.append(sections_[i].headerText);
        }
        for (const Line& line : sections_[i].lines)
            lines.append(line.text);
    }
    TTextFileContent format;
    return JoinLines(lines, format);
}

bool TIniFile::UpdateFile(QString* error, int newFilePermissions) {
    TTextFileContent content;
    content.text = ToText();
    // The encoding detected at Load is reused, so a file read with a byte-order mark is written
    // back with the same one.
    content.encoding = encoding_;
    // A new file is created empty with its permissions first: the atomic writer keeps an
    // existing file's permissions from its first byte on, so the text is never readable
    // under looser ones, not even for a moment.
    if (newFilePermissions != 0 && !QFileInfo::exists(path_) &&
        !CreateEmptyFile(path_, newFilePermissions, error))
        return false;
    if (!WriteTextFile(path_, content, error))
        return false;
    // These flags change only after a successful write; after a failure, Modified() stays true and
    // the changes remain pending.
    fileExisted_ = true;
    modified_ = false;
    return true;
}

}  // namespace orvane
