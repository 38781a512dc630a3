// Reading labels and error names from list-file text.
#include <gtest/gtest.h>

#include "list_file.h"

namespace nvscan {
namespace {

// Label lines are split on spaces and tabs, and only lines of exactly five tokens are used, with
// the name second and the number fifth. The first token is not checked; other tests start lines
// with "L". A name matches when it contains the label's name. Lines of four or six tokens leave
// their field at 0.
TEST(ListFile, ReadsLabelsInCNotationAndIgnoresOtherLineShapes) {
    const ListFileLabels labels = parseListFile(
        "Label OV_NVS_ERRORLOG_VERSION NVS Label: 1\r\n"
        "Label OV_NVS_ERRORLOG_SECTION_BEGIN NVS Label: 0x1000\r\n"
        "Label OV_NVS_ERRORLOG_SECTION_SIZE NVS Label: 010000\n"  // octal
        "\tLabel\tOV_NVS_ERRORLOG_RECORD_SIZE  NVS Label:\t0x10\n"
        "Label OV_NVS_DATALOG_SECTION_SIZE NVS Label: 4096 extra\n"        // six tokens
        "OV_NVS_DATALOG_RECORD_SIZE NVS Label: 256\n"                      // four tokens
        "Label PRE_OV_NVS_DATALOG_LOGDATA_BLOCK_SIZE_POST NVS Label: 5\n"  // name contained
        "Label OV_NVS_DATALOG_VERSION NVS-Label: 3\n");                    // no label marker
    EXPECT_EQ(labels.errorLog.version, 1u);
    EXPECT_EQ(labels.errorLog.sectionBegin, 0x1000u);
    // "010000" has a leading zero, so it is read as octal: 1 × 8^4 = 4096.
    EXPECT_EQ(labels.errorLog.sectionSize, 4096u);
    EXPECT_EQ(labels.errorLog.recordSize, 16u);
    EXPECT_EQ(labels.dataLog.sectionSize, 0u);
    EXPECT_EQ(labels.dataLog.recordSize, 0u);
    // The PRE_..._POST token still fills the block size, because the label name only has to occur
    // inside the token.
    EXPECT_EQ(labels.dataLogBlockSize, 5u);
    EXPECT_EQ(labels.dataLog.version, 0u);
}

// Only numbers 0 to 254 get a name. 255 and 0x100 are dropped, and so is "-1", which is read as
// 0xFFFFFFFF.
TEST(ListFile, NamesErrorsBelow255Only) {
    const ListFileLabels labels = parseListFile(
        "Label E_OVERHEAT ERROR Label: 12\r\n"
        "Label E_LAST ERROR Label: 254\n"
        "Label E_TOO_HIGH ERROR Label: 255\n"
        "Label E_WAY_TOO_HIGH ERROR Label: 0x100\n"
        "Label E_NEGATIVE ERROR Label: -1\n"
        "Label E_SIX ERROR Label: 1 x\n"
        "Label " +
        std::string(70, 'N') + " ERROR Label: 2\n");
    EXPECT_EQ(labels.errorNames[12], "E_OVERHEAT");
    EXPECT_EQ(labels.errorNames[254], "E_LAST");
    EXPECT_EQ(labels.errorNames[1], "");
    EXPECT_EQ(labels.errorNames[2], std::string(63, 'N'));  // cut to 63 characters
    for (unsigned n = 0; n < kErrorNameCount; ++n) {
        if (n != 2 && n != 12 && n != 254) {
            EXPECT_EQ(labels.errorNames[n], "") << n;
        }
    }
}

// Lines are read 255 bytes at a time: a longer line is two pieces, each judged alone.
TEST(ListFile, ReadsLongLinesInPiecesOf255Bytes) {
    // Trace: 250 spaces plus "Label" make exactly 255 bytes. The rest of that line then has four
    // tokens and is dropped. The second line's 255 spaces form a blank piece, and its remainder is
    // a five-token line, so 128 is read.
    const std::string padding(250, ' ');
    const ListFileLabels labels = parseListFile(
        padding + "Label OV_NVS_ERRORLOG_SECTION_SIZE NVS Label: 64\n" +  // cut after "Label"
        std::string(255, ' ') + "Label OV_NVS_DATALOG_SECTION_SIZE NVS Label: 128\n");
    EXPECT_EQ(labels.errorLog.sectionSize, 0u);
    EXPECT_EQ(labels.dataLog.sectionSize, 128u);
}

// A record size that leaves no room for its log's fields before the CRC is not used.
TEST(ListFile, RecordSizesTooSmallForTheLayoutCountAsNotGiven) {
    struct Case {
        const char* text;
        std::uint32_t errorRecordSize;
        std::uint32_t dataRecordSize;
    };
    // The limits traced: error version 0 has its number at byte 6, so 6 + 1 + 2 CRC bytes = 9;
    // version 1 has it at byte 8, giving 11. Data version 0 needs 6 header bytes plus the CRC, 8;
    // version 1 needs 68 bytes plus the CRC, 70.
    const Case cases[] = {
        {"L OV_NVS_ERRORLOG_RECORD_SIZE NVS Label: 8\nL OV_NVS_DATALOG_RECORD_SIZE NVS Label: 7\n",
         0, 0},
        {"L OV_NVS_ERRORLOG_RECORD_SIZE NVS Label: 9\nL OV_NVS_DATALOG_RECORD_SIZE NVS Label: 8\n",
         9, 8},
        {"L OV_NVS_ERRORLOG_VERSION NVS Label: 1\nL OV_NVS_ERRORLOG_RECORD_SIZE NVS Label: 10\n"
         "L OV_NVS_DATALOG_VERSION NVS Label: 1\nL OV_NVS_DATALOG_RECORD_SIZE NVS Label: 69\n",
         0, 0},
        {"L OV_NVS_ERRORLOG_VERSION NVS Label: 1\nL OV_NVS_ERRORLOG_RECORD_SIZE NVS Label: 11\n"
         "L OV_NVS_DATALOG_VERSION NVS Label: 1\nL OV_NVS_DATALOG_RECORD_SIZE NVS Label: 70\n",
         11, 70},
    };
    for (const Case& c : cases) {
        const ListFileLabels labels = parseListFile(c.text);
        EXPECT_EQ(labels.errorLog.recordSize, c.errorRecordSize) << c.text;
        EXPECT_EQ(labels.dataLog.recordSize, c.dataRecordSize) << c.text;
    }
}

// Values past 32 bits become 0xFFFFFFFF instead of keeping their low 32 bits, which for
// 99999999999 would be 1215752191.
TEST(ListFile, ParsesNumbersLikeStrtoul) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"42", 42},
        {"0x2A\r", 42},
        {"0X2a", 42},
        {"052", 42},
        {"  +42", 42},
        {"42abc", 42},
        {"0x", 0},
        {"09", 0},
        {"", 0},
        {"-1", 0xFFFFFFFF},
        {"4294967295", 0xFFFFFFFF},
        {"99999999999", 0xFFFFFFFF},
        {"0x1FFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseCNumber(text), value) << text;
    }
}

}  // namespace
}  // namespace nvscan
