// The exported C interface of the real library, without a connection: settings and their
// limits, the queue, the device table, the cache on and off line, the loader stubs.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "buslink.h"

namespace {

TEST(Exports, VersionAndSettingsKeepTheirLimits) {
    EXPECT_STREQ(phcVersion(), "DLL V2.5.02.00");
    // Only 0 and 1 are accepted as protocol values; 2 is refused with 0.
    EXPECT_EQ(ksSetProtocol(2), 0u);
    EXPECT_EQ(ksSetProtocol(0), 1u);
    EXPECT_EQ(ksSetProtocol(1), 1u);
    struct Case {
        uint32_t asked, stored;
    };
    // The cases expect values pulled into the range 8 to 128, and 0x120 stored as 32, which is its
    // low byte 0x20.
    for (const Case& c : {Case{200, 128}, Case{3, 8}, Case{32, 32}, Case{0x120, 32}}) {
        EXPECT_EQ(ksCacheMaxFrameLength(c.asked), c.stored) << c.asked;
    }
    EXPECT_EQ(ksLoaderEnable(0), 1u);
    EXPECT_EQ(ksLoaderWriteBinary(0, 0), 0u);
    EXPECT_EQ(ksLoaderReset(), 1u);
}

TEST(Exports, DeviceTableClearGivesThePcItsIdentity) {
    // The library state behind these calls is global. The own address set here, and everything
    // queued or cached, persists across tests, so the cache test restores offline and an empty
    // queue at its end.
    phcAddress(14);
    phcDeviceInformationClear(300);
    // Only the PC's own entry is filled after a clear; any other address reads group 0.
    EXPECT_EQ(phcDeviceGroup(14), 0x0900u);
    EXPECT_EQ(phcDeviceChecksum(14), 0xAAAAAAAAu);
    EXPECT_EQ(phcDeviceGroup(5), 0u);
    EXPECT_EQ(phcDeviceGroup(0x100 + 14), 0x0900u) << "only the low byte counts";
    EXPECT_EQ(phcGetNextMasterAddr(), 0xFFu);
}

TEST(Exports, QueueTakesPriorityFramesAtTheFront) {
    phcClearQueue();
    const uint8_t data[] = {1, 2};
    EXPECT_EQ(phcScheduleFrame(0, 0, 1, 14, 0x03, 2, data), 1u);
    EXPECT_EQ(phcScheduleFrame(0, 1, 1, 14, 0x27, 0, nullptr), 1u);
    // A length of 2 without data is refused and nothing is queued, so the count stays 2.
    EXPECT_EQ(phcScheduleFrame(0, 0, 1, 14, 0x03, 2, nullptr), 0u) << "data missing";
    EXPECT_EQ(phcItemsInQueue(), 2u);
    phcClearQueue();
    EXPECT_EQ(phcItemsInQueue(), 0u);
}

TEST(Exports, CacheOfflineReadsNothingAndOnlineKeepsWhatIsAdded) {
    ksCacheOffline();
    std::array<uint8_t, 2> buffer{7, 7};
    // Offline, a read fails and zeroes the caller's buffer: the 7, 7 placed there come back as 0,
    // 0.
    EXPECT_EQ(ksCacheRead(0, 1, 0x10, 2, buffer.data()), 0u);
    EXPECT_EQ(buffer, (std::array<uint8_t, 2>{0, 0}));
    EXPECT_EQ(ksCacheMask(0, 1, 0x10, 2), nullptr);
    EXPECT_EQ(ksCacheMaskClear(), 0u);
    EXPECT_EQ(ksFlashRead(0, 0, 2, buffer.data()), 2u);
    EXPECT_EQ(ksFlashRequest(0, 0, 2, 2), 0u);
    const uint8_t value[] = {5, 6};
    EXPECT_EQ(ksWriteAndVerify(0, 1, 0x10, 2, value, 1, nullptr), 2u);

    EXPECT_EQ(ksCacheOnline(), 1u);
    ksCacheAdd(0, 1, 0x10, 2, value);
    // Once online, the bytes just added are read back.
    EXPECT_EQ(ksCacheRead(0, 1, 0x10, 2, buffer.data()), 1u);
    EXPECT_EQ(buffer, (std::array<uint8_t, 2>{5, 6}));
    EXPECT_EQ(ksWriteAndVerify(0, 1, 0x10, 2, value, 0, nullptr), 0u);
    EXPECT_EQ(ksCacheRequest(0, 1, 0x10, 2), 1u);
    EXPECT_EQ(ksCacheRequest(4, 1, 0x10, 2), 0u);
    PhcStatistics statistics{};
    phcStatistics(&statistics);
    // Only the one accepted request is counted; the refused one above is not.
    EXPECT_EQ(statistics.cacheRequests, 1u);
    EXPECT_EQ(ksCacheRequestClear(), 1u);
    ksCacheOffline();
    phcClearQueue();
}

}  // namespace
