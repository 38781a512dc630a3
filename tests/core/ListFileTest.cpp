/*
 * Tests reading firmware list files into a device record, parsing single lines, and looking
 * symbols up by memory type. It also tests choosing and loading the right file for a device
 * through a host interface, stripping files down to the lines the parser uses, and collecting list
 * files into the program's folder. The fixture text holds one line of each kind the reader meets.
 * ListFileFixture writes files under a temporary directory. FakeListFileHost records every error,
 * question, progress line and stop the loader triggers, so the tests can assert on what the user
 * would see.
 */
#include "devices/ListFileMaintenance.h"
#include "devices/ListFileParser.h"
#include "devices/ListFileReader.h"
#include "devices/SymbolLookup.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>

namespace orvane {
namespace {

// One line of each kind the reader meets.
const char* const kFixture =
    "; Processor Checksum = 12AB\r\n"
    "; Rom Size $8000, Bytes Left $0100\r\n"
    "  0012 $3F unrelated listing line\r\n"
    "Label X DATA Label: 0x0100 ($0100)\r\n"
    "Label X DATA Label: 0x0200 ($0200)\r\n"
    "Label Y BIT addr:  5\r\n"
    "Label Z BIT addr: 123\r\n"
    "Label P_TEMP Symb.Const: 10 ($000A)\r\n"
    "Label OV_E2PROM_SIZE Symb.Const: 2048 ($0800)\r\n"
    "Label OV_E2PROM_SIZE Symb.Const: 4096 ($1000)\r\n"
    "Label OV_NVS_FLASH_SIZE Symb.Const: 65536 0x00010000\r\n"
    "Label OV_NVS_FLASH_SECTOR_SIZE Symb.Const: 1 ($12G4)\r\n"
    "Label EEPROM_RAM_TABLE DATA Label: 0x0300 ($0300)\r\n"
    "Label END_OF_EEPROM DATA Label: 0x0340 ($0340)\r\n"
    "Label LAST_EEPROM_BYTE Symb.Const: 128 ($0080)\r\n"
    "Label RLTAG_STATE DATA Label: 0x0400 ($0400)\r\n"
    "Label NOKIND no kind here ($1234)\r\n"
    "label lower DATA Label: 0x0500 ($0500)\r\n";

// Creates any missing parent folders and returns the full path. The file is closed and flushed
// when the QFile goes out of scope.
class ListFileFixture : public testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// The fixture is read with Windows line ends and again with LF, CR and CR CR LF endings, and all
// four must give the same lists. Entries appear in reverse file order, a repeated label keeps both
// entries, and the NOKIND line and the lower-case label line add nothing.
TEST_F(ListFileFixture, ReadsSymbolsGeometryAndMarkers) {
    TDeviceRecord device;
    device.NVS_Datalog_Record_size = 77;  // left over from an earlier file
    bool rlTags = false;
    ASSERT_TRUE(ReadListFile(Write("a.lst", kFixture), device, &rlTags));
    for (const char* lineEnd : {"\n", "\r", "\r\r\n"}) {
        TDeviceRecord other;
        QByteArray text(kFixture);
        text.replace("\r\n", lineEnd);
        ASSERT_TRUE(ReadListFile(Write("b.lst", text), other));
        EXPECT_EQ(other.RamList, device.RamList) << QByteArray(lineEnd).toHex().constData();
        EXPECT_EQ(other.E2PromList, device.E2PromList);
        EXPECT_EQ(other.BitList, device.BitList);
        EXPECT_EQ(other.OV_E2Size, device.OV_E2Size);
    }
    EXPECT_EQ(device.RamList, (QStringList{"RLTAG_STATE=0x0400", "END_OF_EEPROM=0x0340",
                                           "EEPROM_RAM_TABLE=0x0300", "X=0x0200", "X=0x0100"}));
    EXPECT_EQ(device.BitList, (QStringList{"Z=123", "Y=5"}));
    EXPECT_EQ(device.E2PromList.size(), 6);
    EXPECT_EQ(device.OV_E2Size, 2048);  // the upper of two lines
    EXPECT_EQ(device.NVS_Flash_size, 65536);
    EXPECT_EQ(device.NVS_Flash_Sector_size, -1);  // label value not hexadecimal
    // Reset to -1 because the file has no such constant, replacing the 77 set above.
    EXPECT_EQ(device.NVS_Datalog_Record_size, -1);
    EXPECT_EQ(device.E2promRamTableBegin, 0x300);
    // 0x300 plus LAST_EEPROM_BYTE's 128 (0x80) gives 0x380, not the END_OF_EEPROM label's 0x340.
    EXPECT_EQ(device.E2promRamTableEnd, 0x380);  // extended by the last EEPROM byte
    EXPECT_EQ(device.E2promXRamTableBegin, -1);
    // RLTAG_STATE is the only label in the fixture that can set this flag.
    EXPECT_TRUE(rlTags);
}

// The same name, stored once in a single-byte encoding and once as UTF-8 with a byte-order mark,
// must read back to identical text.
TEST_F(ListFileFixture, NamesKeepTheirCharactersInEitherEncoding) {
    struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"ansi.lst", QByteArray("Label T_\xB0"
                                "C DATA Label: 7\r\n")},
        {"utf8.lst", QByteArray("\xEF\xBB\xBFLabel T_\xC2\xB0"
                                "C DATA Label: 7\n")},
    };
    for (const auto& c : cases) {
        TDeviceRecord device;
        ASSERT_TRUE(ReadListFile(Write(c.name, c.bytes), device));
        EXPECT_EQ(device.RamList, QStringList{QStringLiteral("T_°C=7")}) << c.name;
    }
}

// SymbolEntry joins the name before the marker and the trimmed value after it with =, even when no
// space precedes the marker. A constant EEPROM size of 0 counts as unknown and becomes -1.
TEST(ListFileParser, SymbolEntriesAndZeroEepromSize) {
    EXPECT_EQ(SymbolEntry("Y BIT addr:  5", "BIT addr:"), "Y=5");
    EXPECT_EQ(SymbolEntry("Y BIT addr: 123", "BIT addr:"), "Y=123");
    EXPECT_EQ(SymbolEntry("X DATA Label: 0x0100", "DATA Label:"), "X=0x0100");
    EXPECT_EQ(SymbolEntry("XDATA Label: 5", "DATA Label:"), "X=5");
    TDeviceRecord device;
    ParseListFileLines({QStringLiteral("Label OV_E2PROM_SIZE Symb.Const: 0 ($0000)")}, device);
    EXPECT_EQ(device.OV_E2Size, -1);
}

// The value is taken from the hexadecimal field, 0x100, not the decimal 0. 0x7FFFFFF0 + 0x100
// would pass the signed 32-bit maximum, so the end is clamped to that maximum.
TEST(ListFileParser, TableEndExtendedByTheLastEepromByteStaysInRange) {
    TDeviceRecord device;
    ParseListFileLines({QStringLiteral("Label EEPROM_RAM_TABLE DATA Label: 0 0x7FFFFFF0"),
                        QStringLiteral("Label LAST_EEPROM_BYTE Symb.Const: 0 0x00000100")},
                       device);
    EXPECT_EQ(device.E2promRamTableBegin, 0x7FFFFFF0);
    EXPECT_EQ(device.E2promRamTableEnd, std::numeric_limits<std::int32_t>::max());
}

// When a line holds several kind markers, DATA Label wins over Symb.Const, and Symb.Const wins
// over BIT addr. The value is the one after the winning marker, whatever colons come before it.
// Colons without any marker add nothing.
TEST(ListFileParser, KindMarkerPriorityHoldsForAnyNumberOfColons) {
    struct {
        const char* line;
        QStringList ram, constants, bits;
    } cases[] = {
        {"Label N Symb.Const: 1:2 DATA Label: 7", {"N=7"}, {}, {}},
        {"Label N Symb.Const: 1:2:3:4 DATA Label: 7", {"N=7"}, {}, {}},
        {"Label N BIT addr: 1:2:3:4:5:6 Symb.Const: 9", {}, {"N=9"}, {}},
        {"Label N a:b:c:d:e BIT addr:  3", {}, {}, {"N=3"}},
        {"Label N a:b:c:d:e no kind", {}, {}, {}},
    };
    for (const auto& c : cases) {
        TDeviceRecord device;
        ParseListFileLines({QString::fromLatin1(c.line)}, device);
        EXPECT_EQ(device.RamList, c.ram) << c.line;
        EXPECT_EQ(device.E2PromList, c.constants) << c.line;
        EXPECT_EQ(device.BitList, c.bits) << c.line;
    }
}

// The checksum line is found on any line, in either letter case, with a space or hyphen between
// the words. Bad or empty hex gives 0xFFFFFFFF; a line lacking the Processor word, or no line at
// all, gives nullopt.
TEST(ListFileParser, ChecksumLineAndItsBadForms) {
    struct {
        const char* text;
        std::optional<std::uint32_t> checksum;
    } cases[] = {
        {"x\nProcessor Checksum = 12ab\n", 0x12AB},
        {"PROCESSOR-CHECKSUM = BEEF", 0xBEEF},
        {"Processor Checksum = 12G4", 0xFFFFFFFF},
        {"Processor Checksum = ", 0xFFFFFFFF},
        {"Processor Checksum = 0000", 0},
        {"Checksum = 12AB", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ChecksumFromBytes(c.text), c.checksum) << c.text;
}

// Device 3 holds the fixture plus two hand-made RAM entries. Type 0 finds RAM labels and bits,
// type 2 RAM labels, type 1 only constants, and type 3 nothing. Names match in any case, and X
// resolves to 0x200, the later line of the file, which comes first after reversal. Text after = in
// the looked-up name is ignored.
TEST_F(ListFileFixture, GetAddressFromListFilePerMemoryType) {
    TDeviceTable devices;
    ASSERT_TRUE(ReadListFile(Write("a.lst", kFixture), devices[3]));
    devices[3].RamList.append(QStringLiteral("BROKEN=zz"));
    devices[3].RamList.append(QStringLiteral("NEGATIVE=-5"));
    struct {
        const char* reference;
        int memoryType;
        TSymbolLookup result;
        std::uint32_t address;
    } cases[] = {
        {"x", 0, TSymbolLookup::Found, 0x200},
        {"X", 2, TSymbolLookup::Found, 0x200},
        {"Y", 0, TSymbolLookup::Found, 5},
        {"P_TEMP", 1, TSymbolLookup::Found, 10},
        {"P_TEMP", 0, TSymbolLookup::NotFound, 0},
        {"X", 1, TSymbolLookup::NotFound, 0},
        {"X", 3, TSymbolLookup::NotFound, 0},
        {"BROKEN", 0, TSymbolLookup::NotANumber, 0},
        {"NEGATIVE", 0, TSymbolLookup::NotFound, 0},
        {"X=123456789", 0, TSymbolLookup::Found, 0x200},
        {"lower", 0, TSymbolLookup::NotFound, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t address = 0;
        EXPECT_EQ(GetAddressFromListFile(devices, QString::fromLatin1(c.reference), 3, c.memoryType,
                                         address),
                  c.result)
            << c.reference;
        // The address stays 0 for every lookup that finds no usable number.
        EXPECT_EQ(address, c.address) << c.reference;
    }
}

// Each test sets this host's answers through its fields; its calls are counted or collected.
// Confirm records the question and returns answer.
class FakeListFileHost : public TListFileHost {
public:
    std::uint32_t checksum = 0x000012AB;
    int protocol = 1;
    bool editor = false;
    bool answer = true;
    QString programDir;
    QString globalListFile;
    int stops = 0;
    int deviceListSaves = 0;
    QStringList errors, questions, log;

    std::uint32_t DeviceChecksum(int) override { return checksum; }
    int Protocol() override { return protocol; }
    bool EditorMode() override { return editor; }
    QString ProgramDir() override { return programDir; }
    QString GlobalListFile(int) override { return globalListFile; }
    void StopCommunication() override { ++stops; }
    bool Confirm(const QString& text) override { return questions << text, answer; }
    void ShowError(const QString& text) override { errors << text; }
    void AddProgressLog(const QString& text) override { log << text; }
    void SetProgress(int) override {}
    void GlobalDeviceListChanged() override { ++deviceListSaves; }
};

class LoadListFileTest : public ListFileFixture {
protected:
    // The program folder is the temporary directory, so files named after a checksum are looked
    // for in its ListFiles folder or its root.
    void SetUp() override { host.programDir = dir.path(); }
    FakeListFileHost host;
    TDeviceTable devices;
};

// A file named with the device checksum as eight hex digits is used in place of the configured
// file, so X resolves from the fixture. ListFileDate stays -1 because only the configured file is
// watched.
TEST_F(LoadListFileTest, PrefersTheFileNamedAfterTheChecksum) {
    Write("ListFiles/000012AB.lst", kFixture);
    host.globalListFile =
        Write("ListFiles/other.lst", "Processor Checksum = 12AB\nLabel Q DATA Label: 1\n");
    devices[5].ListFile = host.globalListFile;
    ASSERT_TRUE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    std::uint32_t address = 0;
    EXPECT_EQ(GetAddressFromListFile(devices, QStringLiteral("X"), 5, 0, address),
              TSymbolLookup::Found);
    EXPECT_FALSE(devices[5].MyListFile.DebugFile);
    EXPECT_EQ(devices[5].ListFileDate, -1.0);  // not the configured file: not watched
    EXPECT_EQ(devices[5].writeXRamSize, 4);
    // A successful load reports the global device list as changed, once here.
    EXPECT_EQ(host.deviceListSaves, 1);
    EXPECT_TRUE(host.errors.isEmpty());
}

// Editor mode with an unmatched checksum makes the loader use the configured file. That file
// counts as watched however its full path is written: slashes or backslashes, other letter case,
// or a ./ segment.
TEST_F(LoadListFileTest, TheConfiguredFileIsWatchedHoweverItsPathIsWritten) {
    const QString path = Write("ListFiles/Other.lst", kFixture);
    const QString windowsPath = QString(path).replace('/', '\\');
    struct {
        QString configured;
        bool watched;
    } cases[] = {
        {path, true},
        {windowsPath, true},
        {path.toUpper(), true},
        {QString(windowsPath).replace(QStringLiteral("Other"), QStringLiteral("OTHER")), true},
        {dir.filePath("ListFiles/./Other.lst"), true},
        {QStringLiteral("Other.lst"), false},  // a bare name: found by the search only
    };
    host.editor = true;
    host.checksum = 0x0000DEAD;  // no file named after it: the configured file is used
    for (const auto& c : cases) {
        host.globalListFile = c.configured;
        devices[5].ListFile = c.configured;
        ASSERT_TRUE(LoadListFile(devices, 5, QStringLiteral("test"), host))
            << c.configured.toStdString();
        EXPECT_EQ(devices[5].ListFileDate != -1.0, c.watched) << c.configured.toStdString();
    }
}

// Protocol 0 stores the file in entry 0, not in the device's own entry. Here the checksum-named
// file lies directly in the program folder.
TEST_F(LoadListFileTest, PointToPointLoadsIntoEntryZero) {
    Write("000012AB.lst", kFixture);
    host.protocol = 0;
    ASSERT_TRUE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    EXPECT_FALSE(devices[0].RamList.isEmpty());
    EXPECT_TRUE(devices[5].RamList.isEmpty());
}

// The internal bus address loads without any file written here, and its record resolves
// SettableDeviceAddress to address 0.
TEST_F(LoadListFileTest, InternalDeviceHoldsTheSettableDeviceAddress) {
    ASSERT_TRUE(LoadListFile(devices, ksBusAddrInternal, QStringLiteral("test"), host));
    std::uint32_t address = 99;
    EXPECT_EQ(GetAddressFromListFile(devices, QStringLiteral("SettableDeviceAddress"),
                                     ksBusAddrInternal, 0, address),
              TSymbolLookup::Found);
    EXPECT_EQ(address, 0u);
}

// With checksum 0 the load fails and geometry from the previous file is reset to -1, but
// communication is not stopped. A valid checksum with no matching file stops communication once
// and shows one error naming the bus address and checksum.
TEST_F(LoadListFileTest, FailuresStopCommunicationAndSaySo) {
    host.checksum = 0;
    devices[5].OV_E2Size = 2048;  // from the file loaded before
    devices[5].E2promRamTableBegin = 0x300;
    devices[5].NVS_Flash_size = 65536;
    EXPECT_FALSE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(devices[5].OV_E2Size, -1);
    EXPECT_EQ(devices[5].E2promRamTableBegin, -1);
    EXPECT_EQ(devices[5].NVS_Flash_size, -1);

    host.checksum = 0x12AB;
    EXPECT_FALSE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].contains(QStringLiteral("BusAddr = 5, Checksum = 12AB")))
        << host.errors[0].toStdString();
    EXPECT_EQ(host.stops, 1);
}

// The configured path does not exist here, and a file of that name under sub/ is loaded instead.
// Its bad checksum line makes the loader ask first; the question ends with the file name, and a
// refusal stops communication. Confirming loads it as a debug file.
TEST_F(LoadListFileTest, DebugListFileWithWrongChecksumAsksFirst) {
    host.globalListFile = QStringLiteral("C:\\Firmware\\debug.lst");
    devices[5].ListFile = host.globalListFile;
    Write("sub/debug.lst", "Processor Checksum = 12G4\nLabel Q DATA Label: 1\n");
    host.answer = false;
    EXPECT_FALSE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].endsWith(QStringLiteral(" debug.lst")));
    EXPECT_EQ(host.stops, 1);
    host.answer = true;
    EXPECT_TRUE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    EXPECT_TRUE(devices[5].MyListFile.DebugFile);
}

// A checksum-named file whose checksum reads 0000 is refused with a checksum error. Nothing is
// parsed into the record, and the earlier geometry is reset.
TEST_F(LoadListFileTest, ChecksumZeroIsRefused) {
    Write("000012AB.lst", "Processor Checksum = 0000\nLabel Q DATA Label: 1\n");
    host.editor = true;
    devices[5].OV_E2Size = 2048;
    EXPECT_FALSE(LoadListFile(devices, 5, QStringLiteral("test"), host));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral("Msg_Error_Checksum")));
    EXPECT_TRUE(devices[5].RamList.isEmpty());
    EXPECT_EQ(devices[5].OV_E2Size, -1);
}

// StripListFiles rewrites only files holding lines the parser does not use. The clean file keeps
// its bytes and modification time. The dirty file loses its listing lines but keeps the Rom Size
// line, parses to the same RAM list, and still yields checksum 0x12AB.
TEST_F(ListFileFixture, StripPassThinsDirtyFilesAndLeavesCleanOnesUntouched) {
    const QByteArray clean =
        "Processor Checksum = 12AB\r\nLabel X DATA Label: 1 ($0001)\r\nplain line\r\n";
    const QString cleanPath = Write("clean.LST", clean);
    const QString dirtyPath = Write("dirty.lst", QByteArray(kFixture) + "caf\xE9 $12 listing\r\n");
    const QDateTime cleanTime = QFileInfo(cleanPath).lastModified();
    ASSERT_TRUE(StripListFiles(dir.path(), {}));
    QFile cleanFile(cleanPath);
    ASSERT_TRUE(cleanFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(cleanFile.readAll(), clean);
    EXPECT_EQ(QFileInfo(cleanPath).lastModified(), cleanTime);
    const auto dirty = ReadTextFile(dirtyPath);
    ASSERT_TRUE(dirty);
    EXPECT_FALSE(dirty->text.contains(QStringLiteral("unrelated")));
    EXPECT_FALSE(dirty->text.contains(QStringLiteral("café")));
    EXPECT_TRUE(dirty->text.contains(QStringLiteral("Rom Size")));
    TDeviceRecord before, after;
    ParseListFileLines(SplitLines(QString::fromLatin1(kFixture)), before);
    ParseListFileLines(SplitLines(dirty->text), after);
    EXPECT_EQ(after.RamList, before.RamList);
    EXPECT_EQ(ChecksumFromBytes(dirty->text.toLatin1()), 0x12ABu);
}

// Only the last non-empty line counts. Its value after = is cut or zero-padded to four characters
// and keeps its letter case: 7 becomes 0007 and 12345 becomes 1234. A later line without a
// checksum, or no lines at all, gives an empty result.
TEST(ListFileCollection, ChecksumOfTheLastNonEmptyLine) {
    struct {
        QStringList lines;
        const char* checksum;
    } cases[] = {
        {{"x", "; CHECKSUM = 12ab", ""}, "12ab"},
        {{"Checksum = 7"}, "0007"},
        {{"checksum = 12345"}, "1234"},
        {{"checksum = 1", "last"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastLineChecksum(c.lines), QString::fromLatin1(c.checksum));
}

TEST_F(ListFileFixture, CollectionCopiesCheckedAndDeletesUnchecked) {
    const QString current = dir.filePath("Orvane");
    // The test assumes the search root is the folder two levels up from current, which must be the
    // temporary directory itself.
    if (QDir(ListFileSearchRoot(current)) != QDir(dir.path()))
        GTEST_SKIP() << "temporary folder not two levels deep";
    const QString a = Write("fw_asm/build/a.lst", "x\nChecksum = 1234\n");
    const QString b = Write("fw_asm/b.LST", "no checksum\n");
    Write("docs/c.lst", "not in an asm folder\n");
    Write("Orvane/ListFiles/B.lst", "older copy\n");
    std::vector<TListFileCandidate> rows = CollectListFileCandidates(current);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Path, b);
    EXPECT_TRUE(rows[0].Checked);
    EXPECT_EQ(rows[1].Path, a);
    EXPECT_FALSE(rows[1].Checked);
    EXPECT_EQ(rows[1].Checksum, QStringLiteral("1234"));
    rows[0].Checked = false;
    rows[1].Checked = true;
    ASSERT_TRUE(ApplyListFileCollection(rows, ListFileCollectionTarget(current)));
    EXPECT_TRUE(QFileInfo::exists(current + "/ListFiles/a.lst"));
    EXPECT_FALSE(QFileInfo::exists(current + "/ListFiles/B.lst"));
}

}  // namespace
}  // namespace orvane
