// Frame codec: check byte, object names, expected answer size and answer allowance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_byte.h"
#include "frame.h"
#include "object_codes.h"

namespace buslink {
namespace {

struct CheckCase {
    std::vector<uint8_t> frame;  // without the check byte
    uint8_t check;
};

TEST(CheckByte, MatchesTheKnownFrames) {
    const std::vector<CheckCase> cases{
        {{0x04, 0x03, 0xA9, 0x00, 0x00}, 0x97},                          // TOKEN 3 -> 4, L = 0
        {{0x03, 0x04, 0xAA, 0x00, 0x00}, 0x37},                          // TOKEN_ACK 4 -> 3
        {{0x01, 0x0E, 0x01, 0x00, 0x04, 0x01, 0x00, 0x00, 0x04}, 0x2E},  // READ_RAM
        {{0x0E, 0x01, 0x02, 0x00, 0x02, 0x12, 0x34}, 0x5B},              // READ_RAM_ACK
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkByte(c.frame.data(), c.frame.size()), c.check);
        const auto encoded = encodeFrame(c.frame[0], c.frame[1], c.frame[2], c.frame.data() + 5,
                                         static_cast<uint16_t>(c.frame.size() - 5));
        EXPECT_EQ(encoded.size(), c.frame.size() + 1);
        EXPECT_EQ(encoded.back(), c.check);
    }
}

TEST(ObjectNames, KnownCodesAndUnknown) {
    EXPECT_STREQ(objectName(0x01), "READ_RAM");
    EXPECT_STREQ(objectName(0x0E), "READ_EEPROM_CHECKSUM_ACK");
    EXPECT_STREQ(objectName(0x27), "_COMMAND");
    EXPECT_STREQ(objectName(0xA9), "TOKEN");
    EXPECT_STREQ(objectName(0xF0), "NACK");
    EXPECT_STREQ(objectName(0x0F), "UNKNOWN");
    EXPECT_STREQ(objectName(0x00), "UNKNOWN");
}

TEST(ExpectedAnswerSize, ReadsTheRequestedLengthWhereThereIsOne) {
    const std::vector<uint8_t> readFour{0x01, 0x00, 0x00, 0x04};
    const std::vector<uint8_t> nvmem{0x00, 0x01, 0x00, 0x00, 0x01, 0x00};
    const std::vector<uint8_t> shortRead{0x01, 0x00};
    EXPECT_EQ(expectedAnswerSize(0x01, readFour.data(), 4), 9u);
    EXPECT_EQ(expectedAnswerSize(0x15, readFour.data(), 4), 9u);
    EXPECT_EQ(expectedAnswerSize(0x19, nvmem.data(), 6), 5u + 256u);
    EXPECT_EQ(expectedAnswerSize(0x03, readFour.data(), 4), 5u);  // WRITE_RAM
    // Requests too short to carry their length are not read beyond their data.
    EXPECT_EQ(expectedAnswerSize(0x01, shortRead.data(), 2), 5u);
    EXPECT_EQ(expectedAnswerSize(0x19, readFour.data(), 4), 5u);
    EXPECT_EQ(expectedAnswerSize(0x01, nullptr, 0), 5u);
}

TEST(AnswerAllowance, RoundsUpToWholeFractionsOfASecond) {
    EXPECT_EQ(answerAllowanceMs(10, 9, 1200), 200u);  // READ_RAM of 4 bytes: x = 175
    // At 11,000 baud a byte takes 1000 us, so x = bytes + 1.
    const std::vector<std::pair<uint32_t, uint32_t>> byX{
        {60, 62},
        {150, 166},
        {400, 500},
        {501, 1000},
        {1000, 1000},
        // Above one second the allowance is the transfer time rounded up to 100 ms.
        {1001, 1100},
        {1100, 1100},
        {25001, 25100}};
    for (const auto& [x, allowance] : byX) {
        EXPECT_EQ(answerAllowanceMs(x - 1, 0, 11000), allowance) << "x = " << x;
    }
    EXPECT_EQ(answerAllowanceMs(518, 4101, 300), 169400u);  // long frames at a low rate
    EXPECT_EQ(answerAllowanceMs(10, 9, 20000000), 1u);      // faster than 1 us per byte
}

}  // namespace
}  // namespace buslink
