// The project-file component: reads a project into the running program and writes it
// back, through the host (the main window). Every operation takes the file name first,
// catches its own failures, shows one error box (message key, ": ", the element that
// failed or "Unknown") and returns false.
//
// Writing is safe by construction: each document is built in memory and replaces its
// file in one atomic step, backups are copies, and the program writes only into the
// project it last loaded or saved in full; a load that was refused or failed halfway
// never becomes a write target.
#pragma once

#include "devices/DeviceListHost.h"
#include "project/ProjectHost.h"
#include "project/XmlFile.h"

#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace orvane {

struct TWatchElementContext;

class TXMLProject {
public:
    explicit TXMLProject(TProjectHost& host);

    // Set by Yes to all on the bus-address question; cleared at the start of every read
    // of the watches and of the General file.
    bool ConvertAll = false;

    // Reading.
    bool XMLReadProject(const QString& XMLFileName);
    void XMLReadProjectLevel(const QString& XMLFileName, int& ProjectLevel, QString& EncryptKey,
                             int& ProjectID);
    bool XMLReadProjectSettings(const QString& XMLFileName, int& WatchCount);
    bool XMLReadProjectWatches(const QString& XMLFileName, int WatchCount);
    bool XMLReadDeviceListSettings(const QString& XMLFileName);
    bool XMLReadProjectDeviceList(const QString& XMLFileName);
    // The device entries of a project file without a host and without messages (the
    // device list's scan of all projects); empty when it is no readable project file.
    static std::vector<TProjectDevice> ReadProjectDevices(const QString& XMLFileName);
    bool XMLReadGeneral(const QString& XMLFileName);

    // Writing.
    void XMLWriteProjectLevel(const QString& XMLFileName, int ProjectLevel,
                              const QString& EncryptKey, int ProjectID);
    bool XMLWriteGeneral(const QString& XMLFileName);
    bool XMLCreateProjectFile(const QString& XMLFileName);
    // `from` names the caller in the trace only.
    bool XMLWriteProjectSettings(const QString& XMLFileName, const QString& from, bool saveOnlyPos);
    bool XMLWriteProjectWatches(const QString& XMLFileName);
    bool XMLWriteProject(const QString& XMLFileName);

    // Opening a project file: the General file of its folder, then the project by its
    // extension (".ppf" in any letter case: the legacy reader; else XML).
    bool LoadProjectFiles(const QString& projectFileName);
    // Saving: the General file when it may be rewritten, then the complete project under
    // the ".xml" name, each existing file first copied to its ".bml" backup. A ".ppf"
    // stays as it is.
    bool SaveProjectFiles(const QString& projectFileName);

    // The project memory holds in full (last loaded or saved); empty when none.
    const QString& LastCompleteProject() const { return lastComplete_; }
    // The user chose this file as a new target (New, Save as): a refused load of it no
    // longer blocks writing.
    void ClearRefusedTarget() { refusedLoad_.clear(); }
    // How files are replaced (tests make it fail).
    void SetFileCommitter(TFileCommitter commit) { commit_ = std::move(commit); }

private:
    bool ReadProjectDocument(const QString& fileName, pugi::xml_document& document);
    bool ReadSettingsDocument(pugi::xml_node root, int& watchCount);
    void ReadWatchSection(pugi::xml_node root, int watchCount);
    void CorrectBusAddress(TSetData& record);
    // A watch read and corrected, returned into the caller's record in place.
    TSetData ReadCorrectedWatch(pugi::xml_node watch, const TWatchElementContext& context);
    bool ReadLegacyProject(const QString& fileName);
    void StartLoad(const QString& fileName);
    void FinishLoad(const QString& fileName, bool loaded);

    bool IsRefusedTarget(const QString& fileName) const;
    bool IsLoadedTarget(const QString& fileName) const;
    bool MayRewriteGeneral(const QString& generalFileName) const;
    bool Commit(const pugi::xml_document& document, const QString& fileName,
                const QString& messageKey);
    void Backup(const QString& fileName);
    void BuildProject(pugi::xml_document& document, const QString& fileName);

    TProjectHost& host_;
    TFileCommitter commit_ = CommitFileAtomically;
    QString lastComplete_;  // loaded or saved in full
    QString refusedLoad_;   // the last load of this file was refused or failed
    QString generalFile_;   // the General file last read or written ...
    bool generalWhole_ = false;  // ... and whether memory holds all of it
};

}  // namespace orvane
