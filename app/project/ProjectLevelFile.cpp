/*
 * Reads and writes the level, number and key of a project file's "ProjectSettings" element through
 * the shared XML helpers. Reading accepts a document only through ProjectRoot, then uses a
 * TXmlReader whose failures arrive as TXmlElementError. Writing loads the whole document, edits
 * only that section in place and hands the serialized text to the committer, so the rest of the
 * file is written back as it was parsed.
 */
#include "project/ProjectLevelFile.h"

#include "project/ProjectMessages.h"
#include "project/XmlNodes.h"

#include <QFileInfo>

namespace orvane {

namespace {

constexpr char kRootName[] = "Project";
constexpr char kSettingsName[] = "ProjectSettings";

}  // namespace

pugi::xml_node ProjectRoot(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    // The root's name bytes are compared exactly, so letter case matters and a root named
    // "project" is refused.
    return QByteArrayView(root.name()) == QByteArrayView(kRootName) ? root : pugi::xml_node();
}

TProjectLevelRead ReadProjectLevelInfo(const QString& projectFilePath) {
    pugi::xml_document document;
    if (!LoadXmlFile(projectFilePath, document)) {
        TProjectLevelRead result;
        // A file that cannot be loaded reports kUnknownElement and keeps IsProject false.
        result.FailedElement = kUnknownElement;
        return result;
    }
    return ReadProjectLevelInfo(document);
}

TProjectLevelRead ReadProjectLevelInfo(const pugi::xml_document& document) {
    TProjectLevelRead result;
    const pugi::xml_node root = ProjectRoot(document);
    if (!root) {
        result.FailedElement = QString::fromLatin1(kRootName);
        return result;
    }
    result.IsProject = true;
    try {
        const TXmlReader settings(root.child(kSettingsName));
        const int level = settings.Int("ProjectLevel", 0);
        const int id = settings.Int("ProjectID", 0);
        result.Info.EncryptKey = settings.Text("ProjectEncryptKey");
        // Out-of-range values are pulled in: a level of 7 or -1 becomes 0, and a number of -5
        // becomes 0.
        result.Info.ProjectLevel = level >= 0 && level <= 4 ? level : 0;
        result.Info.ProjectID = std::max(id, 0);
        result.Read = true;
    } catch (const TXmlElementError& error) {
        // A failure after some values were read resets all three, so Info never mixes read values
        // with defaults; IsProject stays true.
        result.Info = TProjectLevelInfo{};
        result.FailedElement = error.Element;
    }
    return result;
}

bool WriteProjectLevelInfo(const QString& projectFilePath, int projectLevel,
                           const QString& encryptKey, int projectId, QString* error,
                           const TFileCommitter& commit) {
    pugi::xml_document document;
    // A folder or a missing path is refused before any loading is attempted.
    if (!QFileInfo(projectFilePath).isFile() || !LoadXmlFile(projectFilePath, document, error))
        return false;
    pugi::xml_node root = ProjectRoot(document);
    if (!root) {
        if (error)
            *error = QStringLiteral("not a project file");
        return false;
    }
    pugi::xml_node section = root.child(kSettingsName);
    if (!section)
        section = root.prepend_child(kSettingsName);
    TXmlWriter settings(section, TXmlWriter::TMode::InPlace);
    settings.Int("ProjectLevel", std::max(projectLevel, 0));
    // The number is written as given, whereas the level is raised to 0 when it is negative.
    settings.Int("ProjectID", projectId);
    settings.Text("ProjectEncryptKey", encryptKey);
    return commit(projectFilePath, SerializeXml(document), error);
}

}  // namespace orvane
