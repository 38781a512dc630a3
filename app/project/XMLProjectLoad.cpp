// Reading: a project file into the running program, its General file, its device list.
#include "project/XMLProject.h"

#include "lang/LanguageText.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressSink.h"
#include "project/GeneralFile.h"
#include "project/LegacySettings.h"
#include "project/LegacyWatches.h"
#include "project/ProjectFileNames.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/ProjectMessages.h"
#include "project/ProjectSettingsSections.h"
#include "project/WatchElement.h"

#include <QFileInfo>

namespace orvane {

namespace {

// Message keys for the error boxes. The settings key also covers a file that cannot be parsed or
// has no project root. The watches key is used only by XMLReadProjectWatches.
const QString kReadSettingsError = QStringLiteral("Msg_Error_Read_PRJ_Settings");
const QString kReadWatchesError = QStringLiteral("Msg_Error_Read_PRJ_Watches");

}  // namespace

TXMLProject::TXMLProject(TProjectHost& host) : host_(host) {}

// Marks a load as begun: memory no longer holds a complete project, and the file counts as refused
// until FinishLoad reports success. Every early return of a load therefore leaves the file blocked
// as a write target.
void TXMLProject::StartLoad(const QString& fileName) {
    lastComplete_.clear();
    refusedLoad_ = fileName;
}

// On failure nothing changes, so the file stays refused and lastComplete_ stays empty. On success
// the file becomes the one complete project and no file is refused any more.
void TXMLProject::FinishLoad(const QString& fileName, bool loaded) {
    if (!loaded)
        return;
    lastComplete_ = fileName;
    refusedLoad_.clear();
}

// A file that cannot be read or parsed and a file whose root is not a project both give the same
// box, naming the unknown element.
bool TXMLProject::ReadProjectDocument(const QString& fileName, pugi::xml_document& document) {
    if (LoadXmlFile(fileName, document) && ProjectRoot(document))
        return true;
    ShowProjectError(kReadSettingsError, kUnknownElement);
    return false;
}

bool TXMLProject::XMLReadProject(const QString& XMLFileName) {
    StartLoad(XMLFileName);
    pugi::xml_document document;
    if (!ReadProjectDocument(XMLFileName, document))
        return false;
    const TProjectLevelRead level = ReadProjectLevelInfo(document);
    // A level block that cannot be read only shows its box; the load goes on with whatever
    // level.Info holds.
    if (!level.Read)
        ShowProjectError(kReadSettingsError, level.FailedElement);
    const TProjectLevelInfo& info = level.Info;
    // A key that does not fit refuses the file, unless the user level is 4; then the file loads
    // anyway.
    if (!CheckProjectEncryptKey(XMLFileName, info.EncryptKey, info.ProjectLevel, info.ProjectID) &&
        host_.UserLevel() != 4)
        return false;
    host_.SetProjectLevelAndID(info.ProjectLevel, info.ProjectID);
    if (!host_.EditorMode() && !host_.CheckProjectLevel())
        return false;
    const pugi::xml_node root = document.document_element();
    // The count feeds only ShowLoadProgress in ReadWatchSection; ReadSettingsSections replaces it
    // when the settings succeed.
    int watchCount = 1;
    const bool loaded = ReadSettingsDocument(root, watchCount);
    if (loaded)
        ReadWatchSection(root, watchCount);
    // These calls run even when the settings failed, so partly read state is not marked changed.
    // FinishLoad still leaves the file refused in that case.
    host_.ClearChartChangedFlag();
    host_.ClearModified();
    host_.EnableUsedDevices();
    FinishLoad(XMLFileName, loaded);
    return loaded;
}

void TXMLProject::XMLReadProjectLevel(const QString& XMLFileName, int& ProjectLevel,
                                      QString& EncryptKey, int& ProjectID) {
    // Reads the level block straight from the file. On a failed read the box is shown and the
    // outputs take whatever level.Info holds.
    const TProjectLevelRead level = ReadProjectLevelInfo(XMLFileName);
    if (!level.Read)
        ShowProjectError(kReadSettingsError, level.FailedElement);
    ProjectLevel = level.Info.ProjectLevel;
    EncryptKey = level.Info.EncryptKey;
    ProjectID = level.Info.ProjectID;
}

// An element that fails to convert throws TXmlElementError from the section readers; its name goes
// into the box.
bool TXMLProject::ReadSettingsDocument(pugi::xml_node root, int& watchCount) {
    try {
        watchCount = ReadSettingsSections(root, host_);
        return true;
    } catch (const TXmlElementError& error) {
        ShowProjectError(kReadSettingsError, error.Element);
        return false;
    }
}

bool TXMLProject::XMLReadProjectSettings(const QString& XMLFileName, int& WatchCount) {
    pugi::xml_document document;
    return ReadProjectDocument(XMLFileName, document) &&
           ReadSettingsDocument(document.document_element(), WatchCount);
}

bool TXMLProject::XMLReadProjectWatches(const QString& XMLFileName, int WatchCount) {
    pugi::xml_document document;
    if (!LoadXmlFile(XMLFileName, document) || !ProjectRoot(document)) {
        ShowProjectError(kReadWatchesError, kUnknownElement);
        return false;
    }
    ReadWatchSection(document.document_element(), WatchCount);
    return true;
}

// With the point-to-point protocol every watch talks to address 0; the user decides
// whether a stored address is changed.
void TXMLProject::CorrectBusAddress(TSetData& record) {
    // Only protocol 0 with a nonzero stored address needs a decision.
    if (host_.SessionProtocol() != 0 || record.BusAddress == 0)
        return;
    // After Yes to all earlier in the same read, each later watch is set to 0 without asking.
    if (ConvertAll) {
        record.BusAddress = 0;
        return;
    }
    const QString text = record.Description + QStringLiteral(" : ") +
                         GetLanguageText(QStringLiteral("Msg_Bus_Address_Not_Correct"));
    const int answer = MessageBoxes().ShowMessageModal(text, mtWarning, mbYes | mbNo | mbYesToAll);
    // No keeps the stored address and leaves ConvertAll as it was. Example: answers Yes, No, Yes
    // to all on watches 1 to 3 set watches 1 and 3 to 0, keep watch 2, and set watch 4 onward
    // silently.
    if (answer == mrYes || answer == mrYesToAll)
        record.BusAddress = 0;
    ConvertAll = ConvertAll || answer == mrYesToAll;
}

TSetData TXMLProject::ReadCorrectedWatch(pugi::xml_node watch, const TWatchElementContext& context) {
    TSetData record = XMLReadWatch(watch, context);
    CorrectBusAddress(record);
    return record;
}

void TXMLProject::ReadWatchSection(pugi::xml_node root, int watchCount) {
    Progress().Close();
    // Reset here so that a Yes to all given for an earlier file does not carry into this one.
    ConvertAll = false;
    // One text cache and one context are shared by all watches of the section.
    TXmlTextCache texts;
    const TWatchElementContext context{&host_.ValueDescriptionList(), host_.PixelsPerInch(), &texts};
    TContinueQuestion question(QStringLiteral("Msg_Error_Create_Watch"));
    int handled = 0;
    // Comments and text between watches are skipped. A watch that throws, or that the host does
    // not create, raises the continue question; No stops the loop and keeps the watches created so
    // far.
    for (pugi::xml_node watch : root.child("WatchSection").children()) {
        if (watch.type() != pugi::node_element)
            continue;
        bool created = false;
        try {
            // Read straight into the record the host takes over: never copied.
            created = host_.CreateElement(ReadCorrectedWatch(watch, context));
        } catch (const TXmlElementError&) {
            created = false;
        }
        if (!created && !question.ContinueAfterFailure())
            break;
        // Skipped failures count too, so progress advances once per watch element, created or not.
        ++handled;
        ShowLoadProgress(handled, watchCount);
    }
    // Passive elements go behind the active ones, the same order AppendWatches writes them in.
    host_.MovePassiveElementsBehind();
}

bool TXMLProject::XMLReadDeviceListSettings(const QString& XMLFileName) {
    pugi::xml_document document;
    if (!ReadProjectDocument(XMLFileName, document))
        return false;
    try {
        ReadDeviceListSection(document.document_element(), host_);
        return true;
    } catch (const TXmlElementError& error) {
        ShowProjectError(kReadSettingsError, error.Element);
        return false;
    }
}

bool TXMLProject::XMLReadProjectDeviceList(const QString& XMLFileName) {
    pugi::xml_document document;
    if (!ReadProjectDocument(XMLFileName, document))
        return false;
    PassDevicesToGlobalList(document.document_element(), host_);
    return true;
}

// Every failure gives an empty list without a box: an unreadable file, a missing project root or
// an element that fails.
std::vector<TProjectDevice> TXMLProject::ReadProjectDevices(const QString& XMLFileName) {
    pugi::xml_document document;
    if (!LoadXmlFile(XMLFileName, document) || !ProjectRoot(document))
        return {};
    try {
        // The qualified name calls the free reader, not this static member of the same name.
        return orvane::ReadProjectDevices(document.document_element());
    } catch (const TXmlElementError&) {
        return {};
    }
}

bool TXMLProject::XMLReadGeneral(const QString& XMLFileName) {
    Progress().Close();
    ConvertAll = false;
    host_.ValueDescriptionList().Clear();
    generalFile_ = XMLFileName;
    // A General file that does not exist counts as read whole: memory holds all of it, which is
    // nothing, and it may be written. A file that exists stays not whole until ReadGeneralDocument
    // succeeds.
    generalWhole_ = !QFileInfo::exists(XMLFileName);
    if (generalWhole_)
        return true;
    pugi::xml_document document;
    if (!LoadXmlFile(XMLFileName, document)) {
        ShowProjectError(kReadSettingsError, QFileInfo(XMLFileName).fileName());
        return false;
    }
    // A partial read leaves generalWhole_ false, so MayRewriteGeneral later refuses to overwrite
    // this file.
    generalWhole_ = ReadGeneralDocument(document, host_.ValueDescriptionList());
    return generalWhole_;
}

bool TXMLProject::ReadLegacyProject(const QString& fileName) {
    int watchCount = 1;
    return ReadProjectSettings(fileName, watchCount, host_) &&
           ReadProjectWatches(fileName, watchCount, host_);
}

bool TXMLProject::LoadProjectFiles(const QString& projectFileName) {
    // The General result is not checked. A failed General file still lets the project load; it
    // only blocks its own rewrite.
    XMLReadGeneral(GeneralFileName(projectFileName));
    // ".xml" in any letter case takes the XML path, which does its own StartLoad and FinishLoad.
    // Other names load only when IsLegacyProjectName accepts them; any other name ends refused and
    // blocked as a write target.
    if (projectFileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return XMLReadProject(projectFileName);
    StartLoad(projectFileName);
    const bool loaded = IsLegacyProjectName(projectFileName) && ReadLegacyProject(projectFileName);
    FinishLoad(projectFileName, loaded);
    return loaded;
}

}  // namespace orvane
