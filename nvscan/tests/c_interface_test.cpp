// The C interface as the program sees it: the shared library loaded by name, atomic CSV
// files and the failures each call reports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "library.h"
#include "nvscan.h"
#include "test_support.h"

namespace nvscan::test {
namespace {

// A fixed controller timestamp for records whose time the checks do not read.
constexpr std::uint32_t kTime = 700000000;

template <typename Fn>
Fn resolve(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<Fn>(symbol);
}

// Unloading the library finishes the open CSV file, also after earlier conversions.
TEST(SharedLibrary, ExportsTheInterfaceAndFinishesTheFileWhenUnloaded) {
    ScratchDir dir;
    const std::string earlier = dir.path("earlier.csv");
    const std::string csv = dir.path("log.csv");
    // The loaded library keeps its own state, reached only through the resolved exports, since the
    // internal accessor is not exported.
    void* lib = dlopen(NVSCAN_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"AddErrorLogEntry", "AddDataLogEntry", "ParseBinaryFile"}) {
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    }
    EXPECT_EQ(dlsym(lib, "_ZN6nvscan7libraryEv"), nullptr);  // internals stay hidden
    auto setUsingListFile = resolve<NvscanSetUsingListFileFn>(lib, "SetUsingListFile");
    auto createCsvFile = resolve<NvscanCreateCSVFileFn>(lib, "CreateCSVFile");
    auto addEntry = resolve<NvscanAddEntryFn>(lib, "AddEntry");
    auto closeCsvFile = resolve<NvscanCloseCSVFileFn>(lib, "CloseCSVFile");
    // One data-log record of two samples, in the 18-byte layout of v0.lst.
    const Bytes record = Record(18)
                             .le32(2, controllerTime(2021, 3, 4, 5, 6, 7))
                             .byte(7, 120)  // T1 of the first sample: 60.0
                             .byte(15, 3)   // status of the second: two demands
                             .sealed();
    // "\xB0" ends its string literal so the following C is not read as part of the hex escape.
    // Rows run newest first: the second sample, one second later, comes first.
    const std::string expected =
        "sep=,\r\nTimestamp (UTC), DHW flow sensor [l/min], T1_DHW sensor temperature [\xB0"
        "C], "
        "T2_Primary supply sensor [\xB0"
        "C], T3_Primary return sensor [\xB0"
        "C], System status\r\n"
        "2021-03-04 05:06:08, 0.0, -60.0, -60.0, -60.0, 0b00000011: DHW-demand | CH-demand\r\n"
        "2021-03-04 05:06:07, 0.0, 60.0, -60.0, -60.0, 0b00000000: -\r\n";

    // Loads the list file whose data-log layout takes 18-byte records.
    ASSERT_EQ(setUsingListFile(dataFile("v0.lst").c_str()), 1);
    // The earlier file is closed explicitly; the last one is left open for the unload to finish.
    for (const std::string& path : {earlier, csv}) {
        ASSERT_EQ(createCsvFile(path.c_str()), 1);
        ASSERT_EQ(addEntry(record.data(), 18, 5), 1);
        // Only the temporary exists until the file is closed or the library is unloaded.
        EXPECT_FALSE(std::filesystem::exists(path));  // not in place before it is complete
        if (path == earlier) {
            ASSERT_EQ(closeCsvFile(), 1);
        }
    }
    // Unloading runs the library's teardown, which commits the open CSV file.
    ASSERT_EQ(dlclose(lib), 0);

    // Each file holds one record, so starting the second file dropped what the first had stored.
    EXPECT_EQ(readFile(earlier), expected);
    EXPECT_EQ(readFile(csv), expected);
    EXPECT_FALSE(std::filesystem::exists(csv + ".tmp"));
}

class CsvFiles : public ::testing::Test {
protected:
    // Resets the instance linked into the test, so each test starts fresh and leaves no file open.
    void SetUp() override { library().reset(); }
    void TearDown() override { library().reset(); }

    ScratchDir dir;
    // Declared after dir, so dir is built before its path() is used here.
    std::string csv = dir.path("log.csv");
};

TEST_F(CsvFiles, ExistingFileStaysUntilTheNewOneIsComplete) {
    writeFile(csv, "earlier conversion");
    // Starting succeeds, but the old file stays until the new one is committed.
    ASSERT_EQ(CreateCSVFile(csv.c_str()), 1);
    EXPECT_EQ(readFile(csv), "earlier conversion");

    // A second start drops the unfinished file without touching the old one.
    ASSERT_EQ(CreateCSVFile(dir.path("other.csv").c_str()), 1);
    EXPECT_EQ(readFile(csv), "earlier conversion");
    EXPECT_FALSE(std::filesystem::exists(csv + ".tmp"));

    ASSERT_EQ(CloseCSVFile(), 1);
    // With no records the committed file holds only the separator line.
    EXPECT_EQ(readFile(dir.path("other.csv")), "sep=,\r\n");  // nothing was added
    EXPECT_EQ(CloseCSVFile(), 0);                             // nothing open any more
}

TEST_F(CsvFiles, FailuresAreReportedAndLeaveNoFile) {
    // The missing folder stops the temporary from being made, so nothing is open and closing
    // fails.
    EXPECT_EQ(CreateCSVFile(dir.path("missing/log.csv").c_str()), 0);
    EXPECT_EQ(CloseCSVFile(), 0);
    EXPECT_EQ(CreateCSVFile(nullptr), 0);

    // The finished file cannot take the place of a folder.
    std::filesystem::create_directory(csv);
    // Creating succeeds because only the temporary is made; the rename at commit fails, the
    // temporary is removed and the folder stays.
    ASSERT_EQ(CreateCSVFile(csv.c_str()), 1);
    EXPECT_EQ(CloseCSVFile(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(csv));
    EXPECT_FALSE(std::filesystem::exists(csv + ".tmp"));
}

TEST_F(CsvFiles, ParseBinaryFileRefusesWhatItCannotConvert) {
    const std::string section = dir.path("section.bin");
    // One error record, so each case below fails on its own argument rather than on the section.
    writeFile(section, {errorRecord(16, 1, 1, kTime, 12)});
    const std::string list = dataFile("v1.lst");
    const std::string noErrorLog = dir.path("data-only.lst");
    // Only data-log labels, so the error log has no geometry.
    writeFile(noErrorLog,
              "L OV_NVS_DATALOG_SECTION_BEGIN NVS Label: 1\nL OV_NVS_DATALOG_SECTION_SIZE NVS "
              "Label: 512\n"
              "L OV_NVS_DATALOG_RECORD_SIZE NVS Label: 16\n");
    struct Case {
        const char* what;
        const char* binary;
        const char* listFile;
        int kind;
        const char* csvPath;
    };
    const std::string missing = dir.path("missing.bin");
    const std::string badCsv = dir.path("missing/log.csv");
    const std::string folder = dir.path("folder");
    std::filesystem::create_directory(folder);
    const Case cases[] = {
        {"no section path", nullptr, list.c_str(), 0, csv.c_str()},
        {"no list-file path", section.c_str(), nullptr, 0, csv.c_str()},
        {"no CSV path", section.c_str(), list.c_str(), 0, nullptr},
        {"unknown log kind", section.c_str(), list.c_str(), 2, csv.c_str()},
        {"list file missing", section.c_str(), missing.c_str(), 0, csv.c_str()},
        {"log not in the list file", section.c_str(), noErrorLog.c_str(), 0, csv.c_str()},
        {"section file missing", missing.c_str(), list.c_str(), 0, csv.c_str()},
        {"section unreadable (a folder)", folder.c_str(), list.c_str(), 0, csv.c_str()},
        {"CSV cannot be created", section.c_str(), list.c_str(), 0, badCsv.c_str()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseBinaryFile(c.binary, c.listFile, c.kind, c.csvPath), 0) << c.what;
        // No failure may leave even a partial target behind.
        EXPECT_FALSE(std::filesystem::exists(csv)) << c.what;
    }
    EXPECT_EQ(CloseCSVFile(), 0);  // no failure left a file open
}

// A trailing piece shorter than a record is not a record.
TEST_F(CsvFiles, ParseBinaryFileStopsAtAShortPiece) {
    const std::string section = dir.path("section.bin");
    Bytes bytes = errorRecord(16, 1, 1, controllerTime(2021, 3, 4), 12);
    const Bytes second = errorRecord(16, 1, 2, controllerTime(2021, 3, 5), 7);
    // The second record minus its last byte: a trailing piece one byte short of a record.
    bytes.insert(bytes.end(), second.begin(), second.end() - 1);
    writeFile(section, {bytes});
    ASSERT_EQ(
        ParseBinaryFile(section.c_str(), dataFile("v1.lst").c_str(), NVSCAN_ERROR_LOG, csv.c_str()),
        1);
    // Only the first record is converted; the expected text begins with a count per error number
    // before the record rows.
    EXPECT_EQ(readFile(csv),
              "sep=,\r\nError number, Count\r\n12: E_OVERHEAT, 1\r\n\r\n"
              "Timestamp (UTC), Error number\n2021-03-04 00:00:00, 12: E_OVERHEAT\n");
}

}  // namespace
}  // namespace nvscan::test
