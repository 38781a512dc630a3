// Project XML files on disk: parsing a whole file into a document and writing a document
// back as one atomic replacement. Written files are UTF-8 with a declaration, indented by
// two blanks per level. Files declaring Windows-1252 or Latin-1 are read in that code
// page. Element text is kept exactly, blanks and line ends included.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <pugixml.hpp>

namespace orvane {

// Parses XML bytes; false with a reason when they are not well-formed.
bool ParseXml(QByteArrayView bytes, pugi::xml_document& document, QString* error = nullptr);

// Reads and parses a file; false with a reason when it cannot be read or parsed.
bool LoadXmlFile(const QString& path, pugi::xml_document& document, QString* error = nullptr);

// The bytes a document is saved as.
QByteArray SerializeXml(const pugi::xml_document& document);

// Replaces a file by new contents in one step (temporary file, then rename); on any
// failure the old file stays as it was.
using TFileCommitter =
    std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;
bool CommitFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Copies a file onto `backupPath` atomically; the source is never touched.
bool BackupFileByCopy(const QString& path, const QString& backupPath,
                      const TFileCommitter& commit, QString* error = nullptr);

// A node's name as a QString.
inline QString NodeName(const pugi::xml_node& node) {
    return QString::fromUtf8(node.name());
}

}  // namespace orvane
