/*
 * Exercises TXMLProject saving and loading on disk. A sample project is saved to a temporary
 * folder, reloaded and saved again, and the files are compared byte for byte with the random key
 * masked. Other tests swap in a file committer that fails at the rename, load files that must be
 * refused, and feed malformed watch and General sections. They then check which message boxes
 * TScriptedBoxes answers and how many watches survive. Shared value description lists are kept in
 * a General.xaml written beside the project file.
 */
#include "ProjectFixture.h"
#include "ProjectTestSupport.h"
#include "project/GeneralFile.h"
#include "project/ProjectKey.h"
#include "project/ProjectLevelFile.h"
#include "project/XMLProject.h"
#include "project/XmlFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

using test::ReadBytes;
using test::TScriptedBoxes;
using test::WriteBytes;

// The key's ends are random: compare everything else.
QByteArray WithoutKey(QByteArray bytes) {
    // Matches a key made only of uppercase hex digits and replaces the element with one that is
    // the same in every save, so two saves of one project compare equal.
    static const QRegularExpression key(QStringLiteral("<ProjectEncryptKey>[0-9A-F]*</ProjectEncryptKey>"));
    return QString::fromUtf8(bytes).replace(key, QStringLiteral("<ProjectEncryptKey/>")).toUtf8();
}

// Replaces a file as a failing disk would: the new bytes are written and then the
// rename does not happen.
bool FailAtRename(const QString& path, const QByteArray& bytes, QString* error) {
    // cancelWriting makes the following commit fail and leaves the target file as it was, with the
    // written bytes discarded; the save file's error text is handed back through error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    file.cancelWriting();
    const bool committed = file.commit();
    if (error)
        *error = file.errorString();
    return committed;
}

class ProjectFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Names of the regular files in the test folder, sorted by name, so any leftover temporary
    // file would show up in the comparison.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    // Saves the sample project as `name` and returns its path.
    QString SaveSample(const QString& name) {
        test::FillSampleProject(source_);
        TXMLProject project(source_);
        const QString path = Path(name);
        EXPECT_TRUE(project.SaveProjectFiles(path));
        return path;
    }

    QTemporaryDir dir_;
    TStandaloneProjectHost source_;
};

TEST_F(ProjectFileTest, EveryWatchTypeAndSectionRoundTripsToIdenticalBytes) {
    const QString first = SaveSample("Boiler.xml");
    const QByteArray bytes = ReadBytes(first);
    const QByteArray general = ReadBytes(Path("General.xaml"));
    ASSERT_FALSE(general.isEmpty());

    TStandaloneProjectHost loaded;
    // The sample has Level 2, so the loading user needs level 2 to be let in; a user level of 1 is
    // refused in ARefusedOrFailedLoadIsNeverWritten.
    loaded.User = 2;
    loaded.Placement = source_.Placement;  // kept by the main window, not the project
    TXMLProject project(loaded);
    ASSERT_TRUE(project.LoadProjectFiles(first));
    // Fifteen watch types give fifteen watches: 6 are active and 9 passive.
    EXPECT_EQ(loaded.Active.size() + loaded.Passive.size(), 15);
    EXPECT_EQ(loaded.Active.size(), 6);
    EXPECT_EQ(loaded.Level, 2);
    EXPECT_EQ(loaded.ID, 7);
    // A shared list comes back as a link to the shared entry, not as a watch's own copy.
    EXPECT_TRUE(loaded.Active[1]->DataRecord.GeneralValueDescriptionList.IsShared());
    EXPECT_EQ(loaded.Devices[100].DeviceName, QStringLiteral("Display"));

    QDir(dir_.path()).mkdir("copy");
    const QString second = Path("copy/Boiler.xml");
    ASSERT_TRUE(project.SaveProjectFiles(second));
    // The second save is made from the loaded data and must match the first except for the key's
    // random ends.
    EXPECT_EQ(WithoutKey(ReadBytes(second)), WithoutKey(bytes));

    // General.xaml is compared without masking because it has no random part.
    EXPECT_EQ(ReadBytes(Path("copy/General.xaml")), general);
    const TProjectLevelInfo key = ReadProjectLevelInfo(second).Info;
    // The key in the copy checks against the copy's path with level 2 and ID 7; only the base name
    // enters the check, so moving the file into copy/ does not matter.
    EXPECT_TRUE(CheckProjectEncryptKey(second, key.EncryptKey, 2, 7));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <ProjectSettings>"));
}

TEST_F(ProjectFileTest, AFailedReplaceLeavesFileAndBackupIntact) {
    const QString path = SaveSample("Boiler.xml");
    const QByteArray before = ReadBytes(path);
    const QByteArray general = ReadBytes(Path("General.xaml"));
    TXMLProject project(source_);
    ASSERT_TRUE(project.SaveProjectFiles(path));  // the second save backs up the first
    EXPECT_EQ(WithoutKey(ReadBytes(Path("Boiler.bml"))), WithoutKey(before));

    source_.Log.LogFile = QStringLiteral("/other.csv");
    const QByteArray current = ReadBytes(path);
    // Only the backup (.bml) is written for real; every other target is written and then not
    // renamed, as a failing disk would do.
    project.SetFileCommitter([&](const QString& file, const QByteArray& bytes, QString* error) {
        if (file.endsWith(".bml"))
            return CommitFileAtomically(file, bytes, error);
        return FailAtRename(file, bytes, error);
    });
    TScriptedBoxes boxes;
    boxes.Expect("Msg_Error_Write_PRJ_Watches: Unknown");
    // The full save fails with the watches write box, and a settings-only write then fails with
    // the settings box.
    EXPECT_FALSE(project.SaveProjectFiles(path));
    boxes.Expect("Msg_Error_Write_PRJ_Settings: Unknown");
    EXPECT_FALSE(project.XMLWriteProjectSettings(path, "Preferences", false));
    // The failed replaces leave the project file as it was, while the backup was refreshed from
    // that file before the attempt, so both now hold the second save's bytes.
    EXPECT_EQ(ReadBytes(path), current);
    EXPECT_EQ(ReadBytes(Path("Boiler.bml")), current);
    EXPECT_EQ(ReadBytes(Path("General.xaml")), general);
    // This component never read the General file, so it left it alone.
    EXPECT_EQ(Files(), (QStringList{"Boiler.bml", "Boiler.xml", "General.xaml"}));
}

TEST_F(ProjectFileTest, ARefusedOrFailedLoadIsNeverWritten) {
    const QString path = SaveSample("Boiler.xml");
    const QByteArray valid = ReadBytes(path);
    QByteArray tampered = valid;
    // Level 0 lets user level 0 in, so only the key, made for level 2, can refuse this file.
    tampered.replace("<ProjectLevel>2</ProjectLevel>", "<ProjectLevel>0</ProjectLevel>");
    QByteArray badSetting = valid;
    badSetting.replace("<LimitLogFile>False</LimitLogFile>", "<LimitLogFile>yes</LimitLogFile>");
    // A load can end in three ways here: the key no longer matches the stored level, user level 1
    // is below the project level 2, or a setting cannot be parsed and a box names it. Only the
    // last raises a box during the load.
    struct {
        const char* what;
        QByteArray file;
        int userLevel;
        const char* message;
    } cases[] = {
        {"key refused", tampered, 0, nullptr},
        {"level refused", valid, 1, nullptr},
        {"settings error", badSetting, 4, "Msg_Error_Read_PRJ_Settings: LimitLogFile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        TStandaloneProjectHost host;
        host.User = c.userLevel;
        TXMLProject project(host);
        TScriptedBoxes boxes;
        if (c.message)
            boxes.Expect(c.message);
        EXPECT_FALSE(project.LoadProjectFiles(path));
        // After any of these loads nothing counts as loaded, and writes to the same file are
        // refused: settings writes without a box, the full save with a box naming the file.
        EXPECT_TRUE(project.LastCompleteProject().isEmpty());
        EXPECT_FALSE(project.XMLWriteProjectSettings(path, "Preferences", false));
        EXPECT_FALSE(project.XMLWriteProjectSettings(path, "History", true));
        boxes.Expect("Msg_Error_Write_PRJ_Settings: Boiler.xml");
        EXPECT_FALSE(project.SaveProjectFiles(path));
        // The file on disk is still the one written for this case.
        EXPECT_EQ(ReadBytes(path), c.file);
        // Choosing the file again as a new target (Save as) writes it.
        project.ClearRefusedTarget();
        EXPECT_TRUE(project.XMLWriteProject(path));
    }
}

TEST_F(ProjectFileTest, PointToPointProtocolAsksOnceWithYesToAll) {
    const QByteArray watches =
        "<WatchSection><Watch><Description>A</Description><BusAddress>1</BusAddress></Watch>"
        "<Watch><BusAddress>2</BusAddress></Watch><Watch><BusAddress>3</BusAddress></Watch></WatchSection>";
    WriteBytes(Path("p.xml"), "<Project><ProjectSettings><Protocol>0</Protocol></ProjectSettings>" +
                                  watches + "</Project>");
    TStandaloneProjectHost host;
    TXMLProject project(host);
    TScriptedBoxes boxes;
    // With Protocol 0, the nonzero bus addresses are wrong. The first question is about watch A,
    // and mrYesToAll answers it for the other two.
    boxes.Expect("A : Msg_Bus_Address_Not_Correct", mrYesToAll);
    int count = 0;
    ASSERT_TRUE(project.XMLReadProjectSettings(Path("p.xml"), count));
    ASSERT_TRUE(project.XMLReadProjectWatches(Path("p.xml"), count));
    ASSERT_EQ(host.Active.size(), 3);
    // Every address is reset to 0, watch A included.
    for (const TWatchModel* watch : host.Active)
        EXPECT_EQ(watch->DataRecord.BusAddress, 0u);
    // A single modal box is shown for three wrong addresses.
    EXPECT_EQ(boxes.modal.size(), 1);
}

TEST_F(ProjectFileTest, BadWatchesAskAndYesToAllGoesOn) {
    const QByteArray section =
        "<Project><WatchSection><Watch><LimitMin>x</LimitMin></Watch><Watch/>"
        "<Watch><WatchType>no such type</WatchType></Watch><Watch><Log>yes</Log></Watch>"
        "<Watch><WatchType>shape</WatchType></Watch></WatchSection></Project>";
    WriteBytes(Path("p.xml"), section);
    // Three of the five watches cannot be created. mrYes asks at each of the three and keeps the
    // two good ones. mrYesToAll asks once and still keeps both. mrNo ends reading at the first bad
    // watch, which is the first in the file, so none is created. In every case the read itself
    // returns true.
    struct {
        int answer;
        int created;
        int questions;
    } cases[] = {{mrYesToAll, 2, 1}, {mrNo, 0, 1}, {mrYes, 2, 3}};
    for (const auto& c : cases) {
        TStandaloneProjectHost host;
        TXMLProject project(host);
        TScriptedBoxes boxes;
        for (int i = 0; i < c.questions; ++i)
            boxes.Expect("Msg_Error_Create_Watch", c.answer);
        ASSERT_TRUE(project.XMLReadProjectWatches(Path("p.xml"), 5));
        EXPECT_EQ(host.Active.size() + host.Passive.size(), c.created) << c.answer;
    }
}

TEST_F(ProjectFileTest, GeneralFileIsRewrittenOnlyWhenReadWhole) {
    const QString path = SaveSample("Boiler.xml");
    // Two entries are faulty, an ID of x and a second ID 5. One Msg_Error_Create_List_Watch box is
    // answered mrYes, and the lists with IDs 5 and 9 remain.
    const QByteArray broken =
        "<General><ValueDescriptionList>"
        "<ValueDescription><ID>5</ID><ValueList><Value>0=Off</Value></ValueList></ValueDescription>"
        "<ValueDescription><ID>x</ID></ValueDescription>"
        "<ValueDescription><ID>5</ID><Description>duplicate</Description></ValueDescription>"
        "<ValueDescription><ID>9</ID></ValueDescription>"
        "</ValueDescriptionList></General>";
    WriteBytes(Path("General.xaml"), broken);
    TStandaloneProjectHost host;
    host.User = 4;
    TXMLProject project(host);
    {
        TScriptedBoxes boxes;
        boxes.Expect("Msg_Error_Create_List_Watch", mrYes);
        ASSERT_TRUE(project.LoadProjectFiles(path));
    }
    ASSERT_EQ(host.SharedLists.Lists().size(), 2u);
    EXPECT_EQ(host.SharedLists.Lists()[0]->ID, 5);
    EXPECT_EQ(host.SharedLists.Lists()[0]->Description, QString());  // the first of an ID wins
    // The General file was not read whole, so the save leaves it byte for byte as it was and makes
    // no General.bml backup.
    ASSERT_TRUE(project.SaveProjectFiles(path));
    EXPECT_EQ(ReadBytes(Path("General.xaml")), broken);
    EXPECT_FALSE(QFile::exists(Path("General.bml")));

    // A folder without a General file gets one; with no shared lists none is written.
    QDir(dir_.path()).mkdir("new");
    ASSERT_TRUE(project.SaveProjectFiles(Path("new/Boiler.xml")));
    EXPECT_TRUE(QFile::exists(Path("new/General.xaml")));
    host.SharedLists.Clear();
    QDir(dir_.path()).mkdir("empty");
    ASSERT_TRUE(project.SaveProjectFiles(Path("empty/Boiler.xml")));
    EXPECT_FALSE(QFile::exists(Path("empty/General.xaml")));
}

// A byte order mark inside a text is part of the value, not a file marker: a save must
// not cut it off.
TEST_F(ProjectFileTest, TextsKeepALeadingByteOrderMark) {
    const QString bom = QString(QChar(0xFEFF));
    // The value starts with two UTF-8 encoded byte order marks, which the reader keeps as two
    // U+FEFF characters.
    const QByteArray file = "<General><ValueDescriptionList><ValueDescription><ID>5</ID>"
                            "<ColorList><Value>\xEF\xBB\xBF\xEF\xBB\xBF=2 00FF00</Value></ColorList>"
                            "</ValueDescription></ValueDescriptionList></General>";
    TValueDescriptionLists lists;
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(file, document));
    ASSERT_TRUE(ReadGeneralDocument(document, lists));
    ASSERT_EQ(lists.Lists().size(), 1u);
    EXPECT_EQ(lists.Lists()[0]->ColorList, QStringList{bom + bom + QStringLiteral("=2 00FF00")});

    pugi::xml_document written;
    // The lists are built, serialized, reparsed and read again, so the marks must also survive the
    // writer.
    BuildGeneralDocument(written, lists);
    pugi::xml_document reparsed;
    ASSERT_TRUE(ParseXml(SerializeXml(written), reparsed));
    TValueDescriptionLists again;
    ASSERT_TRUE(ReadGeneralDocument(reparsed, again));
    ASSERT_EQ(again.Lists().size(), 1u);
    EXPECT_EQ(again.Lists()[0]->ColorList, lists.Lists()[0]->ColorList);
}

}  // namespace
}  // namespace orvane
