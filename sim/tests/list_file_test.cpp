// List files and device lists generated for simulated firmware.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "list_file.h"

namespace orvane::sim {
namespace {

// Splits at each newline. A final newline adds no empty entry, but blank lines inside or at the
// end of the text come back as empty strings, which is why the checksum test trims them before
// reading back().
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Splits on any run of whitespace, so "Label b_Lockout BIT addr:  5" gives the five tokens Label,
// b_Lockout, BIT, addr:, 5, the same as with a single space.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string token; in >> token;) {
        out.push_back(token);
    }
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Members are initialised in declaration order: boiler refers into demo.stations and lines is
// built from boiler. So demo must stay declared first, or the reference points into a Scenario not
// yet built.
class DemoListFile : public ::testing::Test {
protected:
    Scenario demo = demoScenario();
    const StationSetup& boiler = demo.stations[0];
    std::vector<std::string> lines = linesOf(listFileText(boiler));
};

// Every spelling the program accepts for the EEPROM mirror tables, spaces included.
const char* const kTableMarkers[] = {
    " EEPROM_RAM_TABLE ",
    " E2PROM_RAM_TABLE ",
    " EEPROM_RAM_TABLE_BEGIN ",
    " E2PROM_RAM_TABLE_BEGIN ",
    "END_OF_EEPROM",
    "END_OF_E2PROM",
    "BEGIN_PROTECTED_EEPROM",
    "BEGIN_PROTECTED_E2PROM",
    "E2PROM_RAM_TABLE_END",
    "EEPROM_RAM_TABLE_END",
    " EEPROM_XRAM_TABLE_BEGIN ",
    " E2PROM_XRAM_TABLE_BEGIN ",
    " EEPROM_XRAM_TABLE_END ",
    " E2PROM_XRAM_TABLE_END ",
    " BEGIN_XRAM_EEPROM ",
    " E2PROM_XRAM_TABLE_OFFSET ",
};

// Each expected string ends in a newline, so its value must close the line exactly as written.
// Addresses show four hex digits twice ("0x0060 ($0060)"), NVS values eight digits with no ($...)
// part, and BIT and ERROR values are decimal.
TEST_F(DemoListFile, HasTheLineFormsTheProgramReads) {
    const std::string text = listFileText(boiler);
    for (const char* expected : {
             "Label P_BOILERTYPE Symb.Const: 0x0010 ($0010)\n",
             "Label S_VARIANT DATA Label: 0x0060 ($0060)\n",
             "Label x_BoilerType DATA Label: 0x0240 ($0240)\n",
             "Label RLTAG_TestModeInputData DATA Label: 0x0200 ($0200)\n",
             "Label RL_PC_ADDR DATA Label: 0x0058 ($0058)\n",
             "Label RtcSetUtcSecond DATA Label: 0x0055 ($0055)\n",
             "Label b_Lockout BIT addr:  5\n",
             "Label OV_E2PROM_SIZE Symb.Const: 2048 ($0800)\n",
             "Label EEPROM_RAM_TABLE_BEGIN DATA Label: 0x0200 ($0200)\n",
             "Label EEPROM_RAM_TABLE_END DATA Label: 0x0600 ($0600)\n",
             "Label EEPROM_XRAM_TABLE_BEGIN DATA Label: 0x0800 ($0800)\n",
             "Label EEPROM_XRAM_TABLE_END DATA Label: 0x0C00 ($0C00)\n",
             "Label E2PROM_XRAM_TABLE_OFFSET DATA Label: 0x0400 ($0400)\n",
             "Label OV_NVS_FLASH_SIZE NVS Label: 0x00040000\n",
             "Label OV_NVS_ERRORLOG_SECTION_BEGIN NVS Label: 0x00008000\n",
             "Label OV_NVS_ERRORLOG_RECORD_SIZE NVS Label: 0x00000010\n",
             "Label OV_NVS_DATALOG_RECORD_SIZE NVS Label: 0x00000100\n",
             "Label E_FLAME_LOSS ERROR Label: 12\n",
         }) {
        EXPECT_TRUE(contains(text, expected)) << expected;
    }
}

// The checksum line carries the low four hex digits of the device checksum (0x5E1A3C4D gives
// 3C4D), while the file name uses all eight digits plus ".lst".
TEST_F(DemoListFile, ChecksumLineIsLastAndMatchesTheDevice) {
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "PROCESSOR CHECKSUM = 3C4D");
    EXPECT_EQ(listFileName(boiler.config.checksum), "5E1A3C4D.lst");
}

// Every case uses the station checksum 0x5E1A3C4D. "device" gives its low digits 3C4D, "differs"
// gives a value unlike them, and any other value, even the non-hex 12G4, goes into the line as it
// stands.
TEST_F(DemoListFile, ChecksumLineVariantsForTheProgramsChecks) {
    const std::pair<const char*, const char*> cases[] = {
        {"device", "PROCESSOR CHECKSUM = 3C4D"},
        {"12G4", "PROCESSOR CHECKSUM = 12G4"},
        {"0000", "PROCESSOR CHECKSUM = 0000"},
        {"differs", "PROCESSOR CHECKSUM = 99E8"},
    };
    for (const auto& [variant, line] : cases) {
        const Scenario scenario = parseScenario(std::string(
                                                    R"({"stations": [{"checksum": "0x5E1A3C4D",
            "list_checksum": ")") + variant + "\"}]}");
        const auto lines = linesOf(listFileText(scenario.stations[0]));
        EXPECT_EQ(lines.back(), line) << variant;
    }
    // This station, with no checksum key and a list_checksum of FFFF, must make parseScenario
    // throw ScenarioError rather than return a Scenario.
    EXPECT_THROW(parseScenario(R"({"stations": [{"list_checksum": "FFFF"}]})"), ScenarioError);
}

// The demo's list files, and one of a station with every kind of line a scenario can add.
std::vector<std::string> everyKindOfListFile() {
    // The rich station turns on the 64 KiB EEPROM, the EEPROM counter, both logs and a named
    // read-only range, so the lines these add are among those the format checks below see.
    const Scenario demo = demoScenario();
    const Scenario rich = parseScenario(R"({"stations": [{"layout": 15, "live": "boiler",
        "sizes": {"eeprom": 65536}, "eeprom_counter": {}, "error_log": {}, "data_log": {"version": 0},
        "read_only_eeprom": [{"address": "0x40", "length": 6, "name": "P_SERIAL"}]}]})");
    return {listFileText(demo.stations[0]), listFileText(demo.stations[1]),
            listFileText(rich.stations[0])};
}

// Pools the lines of all three files so every check runs on every kind of line. Empty lines take
// the non-Label branch and pass, since they hold no "$".
TEST(ListFiles, SurviveTheStartUpStripPassAndTheRecordParser) {
    std::vector<std::string> lines;
    for (const std::string& listFile : everyKindOfListFile()) {
        const auto more = linesOf(listFile);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    for (const std::string& line : lines) {
        const bool label = line.rfind("Label", 0) == 0;
        if (!label) {
            // The strip pass would remove (and rewrite) any other line with "$".
            EXPECT_TRUE(!contains(line, "$") || contains(line, "CHECKSUM")) << line;
            continue;
        }
        // NVS and ERROR lines have no ($...) part, so they must be exactly Label, name, kind,
        // "Label:", value.
        if (contains(line, "NVS Label:") || contains(line, "ERROR Label:")) {
            EXPECT_EQ(tokens(line).size(), 5u) << line;
        }
        // Any other line holding " 0x" must repeat its value in ($...) form, e.g. "0x0060
        // ($0060)", so a reader that cuts the line at " 0x" still finds the value.
        if (contains(line, " 0x") && !contains(line, "NVS Label:")) {
            EXPECT_TRUE(contains(line, " ($"))
                << "the cut at \" 0x\" would lose the value: " << line;
        }
        // Table markers match as substrings: a line holds only the marker of its own name.
        const std::string name = tokens(line)[1];
        for (const std::string marker : kTableMarkers) {
            if (contains(line, marker)) {
                // The name is wrapped in spaces so padded markers match only that exact name, and
                // a marker found anywhere else in the line fails. For example, "Label
                // EEPROM_RAM_TABLE_BEGIN ..." does not contain " EEPROM_RAM_TABLE ", because the
                // name goes on with "_BEGIN".
                EXPECT_TRUE(contains(" " + name + " ", marker)) << marker << " in " << line;
            }
        }
    }
}

// NAME -> the rest of its "Label" line, for the lines that give an address: variables,
// constants, flags and log sections.
std::map<std::string, std::string> addressesIn(const std::string& listFile) {
    // The value kept is everything after the name, e.g. " DATA Label: 0x0060 ($0060)" for
    // S_VARIANT, so two files agree on a name only when kind and value both match. OV_E2PROM_SIZE
    // is left out because its Symb.Const is a size. A repeated name keeps its last line.
    std::map<std::string, std::string> addresses;
    for (const std::string& line : linesOf(listFile)) {
        const auto words = tokens(line);
        const bool address = contains(line, "DATA Label:") || contains(line, "BIT addr:") ||
                             (contains(line, "Symb.Const:") && words[1] != "OV_E2PROM_SIZE") ||
                             contains(line, "_SECTION_BEGIN ");
        if (words.size() > 2 && words[0] == "Label" && address) {
            addresses[words[1]] = line.substr(line.find(words[1]) + words[1].size());
        }
    }
    return addresses;
}

// A program that looks a name up in the wrong device's list file must not land on the right
// address: the demo's stations share no address for a name, except the group (where the
// point-to-point protocol reads it) and the XRAM table's offset (a distance).
TEST(DemoListFiles, GiveNoNameTheSameAddressOnBothStations) {
    // Only names found in both files are compared. Requiring more than 25 of them keeps the test
    // from passing on an overlap that is nearly empty.
    const Scenario demo = demoScenario();
    const auto boiler = addressesIn(listFileText(demo.stations[0]));
    const auto roomUnit = addressesIn(listFileText(demo.stations[1]));
    std::size_t shared = 0;
    for (const auto& [name, address] : boiler) {
        const auto other = roomUnit.find(name);
        if (other == roomUnit.end() || name == "DeviceGroup" ||
            name == "E2PROM_XRAM_TABLE_OFFSET") {
            continue;
        }
        ++shared;
        EXPECT_NE(address, other->second) << name;
    }
    EXPECT_GT(shared, 25u);
}

// For each variant, the label must be in the full file and absent from the variant. Every other
// line of the full file must appear whole in the variant, and equal line counts show nothing was
// added either. The label "_TABLE" catches every mirror-table line at once.
TEST(ListFileVariants, LeaveOutWhatTheyNameAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"eeprom_size", "Label OV_E2PROM_SIZE "},
        {"flash_size", "Label OV_NVS_FLASH_SIZE "},
        {"test_mode_tag", "Label RLTAG_TestModeInputData "},
        {"pc_address", "Label RL_PC_ADDR "},
        {"mirror_tables", "_TABLE"},
    };
    // An empty lacks string gives an empty list_file_lacks array, which is the full file the
    // variants are compared against.
    const auto listFileOf = [](const std::string& lacks) {
        return listFileText(
            parseScenario(R"({"stations": [{"list_file_lacks": [)" + lacks + "]}]}").stations[0]);
    };
    const std::string full = listFileOf("");
    for (const auto& [variant, label] : cases) {
        const std::string text = listFileOf(std::string("\"") + variant + "\"");
        EXPECT_TRUE(contains(full, label)) << variant;
        EXPECT_FALSE(contains(text, label)) << variant;
        std::size_t lines = 0;
        for (const std::string& line : linesOf(full)) {
            lines += contains(line, label) ? 0 : 1;
            EXPECT_TRUE(contains(line, label) || contains(text, line + "\n"))
                << variant << ": " << line;
        }
        EXPECT_EQ(linesOf(text).size(), lines) << variant;
    }
}

// P_SERIAL_END names the last byte of the named range, 0x40 + 6 - 1 = 0x45. RUN_COUNTER comes from
// "eeprom_counter" alone.
TEST(ListFiles, NameTheEepromThatLives) {
    const Scenario scenario = parseScenario(R"({"stations": [{"eeprom_counter": {},
        "read_only_eeprom": [{"address": "0x40", "length": 6, "name": "P_SERIAL"},
                             {"address": "0x50"}]}]})");
    const std::string text = listFileText(scenario.stations[0]);
    for (const char* expected : {
             "Label RUN_COUNTER Symb.Const: 0x01B0 ($01B0)\n",
             "Label P_SERIAL Symb.Const: 0x0040 ($0040)\n",
             "Label P_SERIAL_END Symb.Const: 0x0045 ($0045)\n",
             // A parameter mirrored in the XRAM table: EEPROM 0x440 at XRAM 0x840.
             "Label P_COMFORT_MODE Symb.Const: 0x0440 ($0440)\n",
         }) {
        EXPECT_TRUE(contains(text, expected)) << expected;
    }
}

// The scenario's own names sit at the addresses it gives, whatever the layout.
TEST(ListFiles, NameTheScenariosSymbols) {
    // A symbol with no kind is written as a DATA label, "const" gives the Symb.Const form with its
    // four-digit hex pair, and "bit" gives the decimal BIT form, here 2.
    const Scenario scenario = parseScenario(R"({"stations": [{"layout": 3, "symbols": [
        {"name": "W0", "address": "0x100"}, {"name": "W8", "kind": "const", "address": "0x120"},
        {"name": "W2", "kind": "bit", "address": 2}]}]})");
    const std::string text = listFileText(scenario.stations[0]);
    for (const char* expected : {
             "Label W0 DATA Label: 0x0100 ($0100)\n",
             "Label W8 Symb.Const: 0x0120 ($0120)\n",
             "Label W2 BIT addr:  2\n",
         }) {
        EXPECT_TRUE(contains(text, expected)) << expected;
    }
}

// 65536 bytes do not fit the four digits of the constant's value, so the size is given in
// the eight-digit form.
TEST(ListFiles, EepromOf64KiBReadsAs65536) {
    // The 4096-byte station keeps the Symb.Const form, decimal then four hex digits: 4096 ($1000).
    // Only the size that overflows moves to the NVS form, 0x00010000.
    const Scenario scenario =
        parseScenario(R"({"stations": [{"address": 1, "sizes": {"eeprom": 65536}},
                                       {"address": 2, "sizes": {"eeprom": 4096}}]})");
    EXPECT_TRUE(contains(listFileText(scenario.stations[0]),
                         "Label OV_E2PROM_SIZE NVS Label: 0x00010000\n"));
    EXPECT_TRUE(contains(listFileText(scenario.stations[1]),
                         "Label OV_E2PROM_SIZE Symb.Const: 4096 ($1000)\n"));
}

// The point-to-point protocol reaches RAM and XRAM below 0x100 and the EEPROM, sends no
// command frames and reads no flash: its device's files publish nothing else.
TEST(ListFiles, PointToPointDevicePublishesOnlyWhatItServes) {
    // Every DATA address is read as hex from the fifth token, 0x prefix included, and must be at
    // most 0xFE. No NVS line but OV_E2PROM_SIZE may appear, even though error_log is set.
    const Scenario scenario = parseScenario(R"({"protocol": "point-to-point",
        "stations": [{"address": 0, "live": "boiler", "error_log": {}}]})");
    const StationSetup& device = scenario.stations[0];
    const std::string text = listFileText(device);
    for (const auto& line : linesOf(text)) {
        if (contains(line, "DATA Label:")) {
            EXPECT_LT(std::stoul(tokens(line)[4], nullptr, 16), 0xFEu + 1) << line;
        }
        EXPECT_FALSE(contains(line, "NVS Label:") && !contains(line, "OV_E2PROM_SIZE")) << line;
    }
    EXPECT_TRUE(contains(text, "Label T_FLOW "));
    EXPECT_TRUE(contains(text, "Label P_BOILERTYPE "));
    for (const char* absent : {"RLTAG_", "RL_PC_ADDR", "x_BoilerType", "_TABLE"}) {
        EXPECT_FALSE(contains(text, absent)) << absent;
    }
    // The timestamp is passed in, not read from a clock, so the output is fixed. An empty
    // SupportedCmdFrames value shows the device lists no command frames.
    const std::string global = globalDeviceListText(scenario, "01/02/2026 03:04:05");
    EXPECT_TRUE(contains(global, "SupportedCmdFrames=\n")) << global;
}

// Each station gets a [Device_<address>] section whose command frames are hex codes each followed
// by a semicolon. The product folder's list adds write sizes and holds only that folder's
// stations, so the room unit at address 100 is absent from it.
TEST(DeviceLists, NameTheListFilesCommandsAndWriteSizes) {
    const Scenario demo = demoScenario();
    const std::string global = globalDeviceListText(demo, "01/02/2026 03:04:05");
    EXPECT_TRUE(contains(global, "[LastUpdate]\nTime=01/02/2026 03:04:05\n"));
    EXPECT_TRUE(contains(global,
                         "[Device_1]\nDeviceName=Demo boiler\nListFile=5E1A3C4D.lst\n"
                         "SupportedCmdFrames=0x0F;0x10;0x20;0x30;0x40;0x41;0x50;0x6A;0xF0;\n"
                         "SupportedComSets=0:1200;\n"));
    EXPECT_TRUE(contains(global, "[Device_100]\nDeviceName=Demo room unit\n"));
    EXPECT_TRUE(contains(global, "SupportedCmdFrames=0x0F;0x10;0x50;0x6A;0xF0;\n"));
    const std::string folder =
        folderDeviceListText(demo, productFolderName(demo.stations[0]), "01/02/2026 03:04:05");
    EXPECT_TRUE(contains(folder,
                         "[Device_1]\nDeviceName=Demo boiler\nwriteRamSize=32\n"
                         "writeEepromSize=32\nwriteXRamSize=35\nWriteXEepromSize=32\n"));
    EXPECT_FALSE(contains(folder, "Device_100"));
}

// The folder name takes the run's random seed and is cleared both before and after. The exact
// count of five regular files fails on any extra file the writer leaves behind.
TEST(DeviceLists, AreWrittenInTheProductFolders) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("orvane-sim-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    writeDeviceFiles(demoScenario(), folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "devicelist.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder / "ListFiles/Demo_boiler/devicelist.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder / "ListFiles/Demo_boiler/lst/5E1A3C4D.lst"));
    EXPECT_TRUE(std::filesystem::exists(folder / "ListFiles/Demo_room_unit/lst/7C2E91B5.lst"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 5u) << "no temporary files left behind";
    std::filesystem::remove_all(folder);
}

// A firmware the station can be rebooted into gets its list file beside the running one's,
// with its checksum and its layout.
TEST(DeviceLists, ListFileOfEveryFirmwareAStationCanRun) {
    // A firmware given as a bare checksum keeps the running layout, so its address lines equal the
    // running file's. One given with layout 7 moves them, e.g. RL_PC_ADDR to 0x0074. Each checksum
    // line shows the low four digits of its own firmware.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvane-sim-firmware-" +
                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    const Scenario scenario = parseScenario(R"({"stations": [{"name": "Boiler",
        "checksum": "0x5E1A3C4D", "firmware": ["0x5E1B0001", {"checksum": "0x5E1C0002", "layout": 7}]}]})");
    writeDeviceFiles(scenario, folder);
    // Reads a whole list file into a string. A file that was not written reads as empty text, so
    // the checks on it fail.
    const auto read = [&](const char* name) {
        std::ifstream in(folder / "ListFiles/Boiler/lst" / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string running = read("5E1A3C4D.lst");
    const std::string sameLayout = read("5E1B0001.lst");
    const std::string moved = read("5E1C0002.lst");
    EXPECT_TRUE(contains(sameLayout, "PROCESSOR CHECKSUM = 0001"));
    EXPECT_TRUE(contains(moved, "PROCESSOR CHECKSUM = 0002"));
    EXPECT_EQ(addressesIn(sameLayout), addressesIn(running));
    EXPECT_TRUE(contains(moved, "Label RL_PC_ADDR DATA Label: 0x0074 ($0074)\n")) << moved;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvane::sim
