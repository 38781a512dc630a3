// Writing: every file is built in memory and replaces the old one in a single atomic
// step; an existing file is first copied to its backup.
#include "project/XMLProject.h"

#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"
#include "project/GeneralFile.h"
#include "project/ProjectFileNames.h"
#include "project/ProjectLevelFile.h"
#include "project/ProjectMessages.h"
#include "project/ProjectSettingsSections.h"
#include "project/WatchElement.h"

#include <QFileInfo>

namespace orvane {

namespace {

// Error keys of the write paths. XMLWriteProject reports a failed commit with the watches key.
const QString kWriteSettingsError = QStringLiteral("Msg_Error_Write_PRJ_Settings");
const QString kWriteWatchesError = QStringLiteral("Msg_Error_Write_PRJ_Watches");

// Watches go under WatchSection, which is reused when the root already has one. Active elements
// come first and passive ones after. Each watch is appended, so entries already in the section
// stay ahead of them.
void AppendWatches(pugi::xml_node root, TProjectHost& host) {
    pugi::xml_node section = FindOrAddChild(root, "WatchSection");
    for (TWatchList* list : {&host.ActiveElements(), &host.PassiveElements()}) {
        for (TWatchModel* watch : *list)
            XMLWriteWatch(section.append_child("Watch"), watch->DataRecord);
    }
}

// The reason goes to the debug trace only; the user sees a separate error box.
void TraceNotWritten(const QString& fileName, const QString& why) {
    DebugTrace(QStringLiteral("Not written: ") + fileName + QStringLiteral(" (") + why +
               QLatin1Char(')'));
}

}  // namespace

// Compares against the file whose last load was refused. That name is empty after a successful
// load or after ClearRefusedTarget.
bool TXMLProject::IsRefusedTarget(const QString& fileName) const {
    return SameFile(fileName, refusedLoad_);
}

// Also true when the ".xml" name derived from fileName is the complete project, so a legacy name
// whose XML counterpart was loaded or saved in full passes.
bool TXMLProject::IsLoadedTarget(const QString& fileName) const {
    return SameFile(fileName, lastComplete_) || SameFile(XmlProjectName(fileName), lastComplete_);
}

// A General file may be replaced when none exists yet, or when it is the one last read or written
// in full. A file read with a failing element, or a different General file, is kept.
bool TXMLProject::MayRewriteGeneral(const QString& generalFileName) const {
    return !QFileInfo::exists(generalFileName) ||
           (generalWhole_ && SameFile(generalFileName, generalFile_));
}

// The document is serialized and handed to commit_, which is the atomic writer unless a test set
// another. A failure traces the reason and shows messageKey.
bool TXMLProject::Commit(const pugi::xml_document& document, const QString& fileName,
                         const QString& messageKey) {
    QString error;
    if (commit_(fileName, SerializeXml(document), &error))
        return true;
    TraceNotWritten(fileName, error);
    ShowProjectError(messageKey, kUnknownElement);
    return false;
}

// A missing file needs no backup. A failed copy shows its own box but does not stop the caller, so
// the write that follows still takes place.
void TXMLProject::Backup(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return;
    QString error;
    if (!BackupFileByCopy(fileName, BackupFileName(fileName), commit_, &error)) {
        TraceNotWritten(BackupFileName(fileName), error);
        ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_CreateBackup")));
    }
}

void TXMLProject::XMLWriteProjectLevel(const QString& XMLFileName, int ProjectLevel,
                                       const QString& EncryptKey, int ProjectID) {
    // Only an existing regular file is rewritten; otherwise nothing happens and no box is shown.
    if (!QFileInfo(XMLFileName).isFile())
        return;
    QString error;
    if (!WriteProjectLevelInfo(XMLFileName, ProjectLevel, EncryptKey, ProjectID, &error, commit_)) {
        TraceNotWritten(XMLFileName, error);
        ShowProjectError(kWriteSettingsError, kUnknownElement);
    }
}

bool TXMLProject::XMLWriteGeneral(const QString& XMLFileName) {
    const TValueDescriptionLists& lists = host_.ValueDescriptionList();
    // With no lists there is nothing to write. The call counts as success and leaves any existing
    // file untouched.
    if (lists.Lists().empty())
        return true;
    if (!MayRewriteGeneral(XMLFileName)) {
        TraceNotWritten(XMLFileName, QStringLiteral("it was not read whole"));
        return false;
    }
    pugi::xml_document document;
    BuildGeneralDocument(document, lists);
    if (!Commit(document, XMLFileName, kWriteSettingsError))
        return false;
    // The written file becomes the General file that memory holds whole, so later saves may
    // rewrite it.
    generalFile_ = XMLFileName;
    generalWhole_ = true;
    return true;
}

bool TXMLProject::XMLCreateProjectFile(const QString& XMLFileName) {
    pugi::xml_document document;
    document.append_child("Project");
    QString error;
    // A refused target is not written; it gets the same box as a failed commit.
    if (!IsRefusedTarget(XMLFileName) && commit_(XMLFileName, SerializeXml(document), &error))
        return true;
    TraceNotWritten(XMLFileName, error);
    ShowErrorModal(GetLanguageText(QStringLiteral("Msg_Error_Create_Project")));
    return false;
}

bool TXMLProject::XMLWriteProjectSettings(const QString& XMLFileName, const QString& from,
                                          bool saveOnlyPos) {
    // Only the complete project may receive settings. A refused or partly loaded file returns
    // false without a box.
    if (!IsLoadedTarget(XMLFileName)) {
        TraceNotWritten(XMLFileName, QStringLiteral("settings from ") + from +
                                         QStringLiteral(": not the project loaded in full"));
        return false;
    }
    // A legacy file is never rewritten: the whole project goes to the ".xml" name instead, after a
    // backup of that file.
    if (IsLegacyProjectName(XMLFileName)) {
        const QString xmlName = XmlProjectName(XMLFileName);
        Backup(xmlName);
        return XMLWriteProject(xmlName);
    }
    // Settings are merged into the existing file. It is read, its settings sections are rewritten
    // in place, and everything else, such as the watches, is kept as read.
    if (!QFileInfo(XMLFileName).isFile() ||
        !XMLFileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return false;
    pugi::xml_document document;
    if (!LoadXmlFile(XMLFileName, document) || !ProjectRoot(document)) {
        ShowProjectError(kWriteSettingsError, kUnknownElement);
        return false;
    }
    WriteSettingsSections(document.document_element(), host_, XMLFileName, saveOnlyPos);
    return Commit(document, XMLFileName, kWriteSettingsError);
}

bool TXMLProject::XMLWriteProjectWatches(const QString& XMLFileName) {
    pugi::xml_document document;
    // A refused target gets the same box as an unreadable file.
    if (IsRefusedTarget(XMLFileName) || !LoadXmlFile(XMLFileName, document) ||
        !ProjectRoot(document)) {
        ShowProjectError(kWriteWatchesError, kUnknownElement);
        return false;
    }
    AppendWatches(document.document_element(), host_);
    return Commit(document, XMLFileName, kWriteWatchesError);
}

void TXMLProject::BuildProject(pugi::xml_document& document, const QString& fileName) {
    // The document starts empty, so nothing of earlier content survives. saveOnlyPos false writes
    // all settings.
    document.reset();
    const pugi::xml_node root = document.append_child("Project");
    WriteSettingsSections(root, host_, fileName, false);
    AppendWatches(root, host_);
}

bool TXMLProject::XMLWriteProject(const QString& XMLFileName) {
    if (IsRefusedTarget(XMLFileName)) {
        TraceNotWritten(XMLFileName, QStringLiteral("its load was refused"));
        ShowProjectError(kWriteSettingsError, QFileInfo(XMLFileName).fileName());
        return false;
    }
    pugi::xml_document document;
    BuildProject(document, XMLFileName);
    if (!Commit(document, XMLFileName, kWriteWatchesError))
        return false;
    // Only a committed write makes this the complete project. refusedLoad_ is left alone because a
    // refused target never reaches this line.
    lastComplete_ = XMLFileName;
    return true;
}

bool TXMLProject::SaveProjectFiles(const QString& projectFileName) {
    const QString xmlName = XmlProjectName(projectFileName);
    // If either the given name or its ".xml" name is refused, the whole save is blocked, General
    // file included.
    if (IsRefusedTarget(xmlName) || IsRefusedTarget(projectFileName)) {
        ShowProjectError(kWriteSettingsError, QFileInfo(projectFileName).fileName());
        return false;
    }
    const QString general = GeneralFileName(xmlName);
    // The General file is backed up and written only when there are lists and it may be rewritten.
    // Its result does not affect the project write.
    if (!host_.ValueDescriptionList().Lists().empty() && MayRewriteGeneral(general)) {
        Backup(general);
        XMLWriteGeneral(general);
    }
    // The backup comes before the write, so the ".bml" file holds the previous content.
    Backup(xmlName);
    return XMLWriteProject(xmlName);
}

}  // namespace orvane
