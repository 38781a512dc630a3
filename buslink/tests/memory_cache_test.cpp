// The memory cache: merging read requests, snooping answers off the bus, reading with
// freshness, writes split by write size, write-and-verify, and the flash area.
#include <gtest/gtest.h>

#include <array>

#include "memory_cache.h"
#include "object_codes.h"

namespace buslink::testing {
namespace {

// Builds a cache over its own settings, statistics, device table and transmit queue. Own address
// 14 is set before online() so the cache starts with it. The cache is declared last, so the
// members it is built from already exist when it is constructed.
struct CacheFixture {
    CacheFixture() {
        settings.ownAddress = 14;
        cache.online();
    }
    // A request and its answer as seen on the bus.
    void snoopRead(uint8_t device, uint8_t code, std::vector<uint8_t> request,
                   const std::vector<uint8_t>& answer) {
        // snoop takes the destination first, then the source. Here master 14 asks the device, and
        // the answer goes back from the device to 14 with the request's code plus one.
        cache.snoop(device, 14, code, request.data(), static_cast<uint16_t>(request.size()));
        cache.snoop(14, device, static_cast<uint8_t>(code + 1), answer.data(),
                    static_cast<uint16_t>(answer.size()));
    }
    // Pops until the queue is empty, so the records come back in queue order and the queue is left
    // empty.
    std::vector<FrameRecord> drainQueue() {
        std::vector<FrameRecord> records;
        while (auto record = queue.pop()) {
            records.push_back(*record);
        }
        return records;
    }

    Settings settings;
    Statistics statistics;
    DeviceTable devices;
    TransmitQueue queue;
    MemoryCache cache{settings, statistics, devices, queue};
};

struct Range {
    uint16_t address, length;
    // Defaulted equality lets whole vectors of ranges be compared by EXPECT_EQ.
    bool operator==(const Range&) const = default;
};

// Traced examples: 0x100 plus 2 ends at 0x102, so a request at 0x110 leaves a gap of 14 and the
// merged entry runs to 0x112, length 18. A gap of 16 still merges (length 20) and 17 does not. A
// merge longer than maxFrameLength (10 over 8) keeps both. When two entries could take a request,
// the newer one does: 0x110 joins 0x120, giving 0x110 with length 18.
TEST(RequestMerging, NeighboursWithinTheGapAndTheFrameLengthShareOneEntry) {
    struct Case {
        const char* name;
        uint8_t maxFrame;
        std::vector<Range> requests;
        std::vector<Range> entries;  // oldest first
    };
    const std::vector<Case> cases{
        {"gap 14 merges", 32, {{0x100, 2}, {0x110, 2}}, {{0x100, 18}}},
        {"gap 30 does not", 32, {{0x100, 2}, {0x110, 2}, {0x130, 2}}, {{0x100, 18}, {0x130, 2}}},
        {"merged length 10 exceeds 8", 8, {{0x100, 4}, {0x106, 4}}, {{0x100, 4}, {0x106, 4}}},
        {"gap exactly 16", 64, {{0x100, 2}, {0x112, 2}}, {{0x100, 20}}},
        {"gap 17", 64, {{0x100, 2}, {0x113, 2}}, {{0x100, 2}, {0x113, 2}}},
        {"below an entry", 32, {{0x110, 2}, {0x100, 4}}, {{0x100, 18}}},
        {"covered range changes nothing", 32, {{0x100, 8}, {0x102, 2}, {0x100, 8}}, {{0x100, 8}}},
        {"overlong request kept whole", 32, {{0x100, 100}, {0x200, 2}}, {{0x100, 100}, {0x200, 2}}},
        {"overlong request repeated changes nothing",
         32,
         {{0x100, 40}, {0x200, 2}, {0x100, 40}, {0x100, 40}},
         {{0x100, 40}, {0x200, 2}}},
        {"range deep inside an overlong entry changes nothing",
         32,
         {{0x100, 100}, {0x150, 2}, {0x162, 2}},
         {{0x100, 100}}},
        {"empty range merges nearby", 32, {{0x100, 4}, {0x118, 0}}, {{0x100, 24}}},
        {"newest partner wins",
         32,
         {{0x100, 2}, {0x120, 2}, {0x110, 2}},
         {{0x100, 2}, {0x110, 18}}},
    };
    // Each case gets a fresh fixture, so both the entries and the CacheRequests counter start from
    // zero.
    for (const Case& c : cases) {
        CacheFixture f;
        f.settings.maxFrameLength = c.maxFrame;
        for (const Range& r : c.requests) {
            ASSERT_TRUE(f.cache.request(0, 1, r.address, r.length));
        }
        std::vector<Range> entries;
        // nextRequest hands out entries newest first, and inserting at the front turns them back
        // to oldest first. passComplete marks the last entry of a pass, so the loop stops after
        // one round.
        while (const auto next = f.cache.nextRequest()) {
            entries.insert(entries.begin(), {next->request.address, next->request.length});
            if (next->passComplete) {
                break;
            }
        }
        EXPECT_EQ(entries, c.entries) << c.name;
        // CacheRequests follows the number of entries held, not the number of calls, so covered or
        // repeated ranges add nothing.
        EXPECT_EQ(f.statistics.get(Counter::CacheRequests), c.entries.size()) << c.name;
    }
}

// Merging needs the same memory type and the same station, so the three accepted requests stay
// three entries.
TEST(RequestMerging, OnlySameStationAndMemoryTypeMergeAndBadRangesAreRefused) {
    CacheFixture f;
    EXPECT_TRUE(f.cache.request(0, 1, 0x100, 2));
    EXPECT_TRUE(f.cache.request(1, 1, 0x102, 2));  // EEPROM
    EXPECT_TRUE(f.cache.request(0, 2, 0x102, 2));  // another station
    // Type 4 is outside 0 to 3, and 0xFFFF plus one byte runs past 0xFFFF; both are refused and
    // not counted.
    EXPECT_FALSE(f.cache.request(4, 1, 0x100, 2));
    EXPECT_FALSE(f.cache.request(0, 1, 0xFFFF, 1));
    EXPECT_EQ(f.statistics.get(Counter::CacheRequests), 3u);
    // requestClear drops every entry and sets the counter back to zero.
    f.cache.requestClear();
    EXPECT_FALSE(f.cache.nextRequest());
    EXPECT_EQ(f.statistics.get(Counter::CacheRequests), 0u);
}

// Only an answer from the station asked, to 14, with exactly the asked length and nothing between
// it and the request, is stored. A token or cancelSnoop drops the pending request.
TEST(Snooping, OnlyTheAnswerRightAfterItsRequestFillsTheCache) {
    // The answer: from the station asked, to the one that asked, with the bytes asked for.
    struct Answer {
        uint8_t da = 14;
        uint8_t sa = 1;
        std::vector<uint8_t> bytes{0x12, 0x34, 0x56, 0x78};
    };
    enum class Between { Nothing, Token, LineDisturbed };
    struct Case {
        const char* name;
        Between between;
        Answer answer;
        bool stored;
    };
    const std::vector<Case> cases{
        {"answer follows", Between::Nothing, {}, true},
        {"a token between", Between::Token, {}, false},
        {"a damaged frame or a dropped half frame between", Between::LineDisturbed, {}, false},
        {"short answer", Between::Nothing, {14, 1, {0x12, 0x34}}, false},
        {"long answer", Between::Nothing, {14, 1, {1, 2, 3, 4, 5, 6}}, false},
        {"from another station", Between::Nothing, {14, 2, {1, 2, 3, 4}}, false},
        {"to another master", Between::Nothing, {15, 1, {1, 2, 3, 4}}, false},
    };
    for (const Case& c : cases) {
        CacheFixture f;
        // Asks station 1 for 4 bytes at 0x0100: two address bytes, then two length bytes, high
        // byte first.
        const std::vector<uint8_t> request{0x01, 0x00, 0x00, 0x04};
        f.cache.snoop(1, 14, obj::kReadRam, request.data(), 4);
        if (c.between == Between::Token) {
            f.cache.snoop(4, 3, obj::kToken, nullptr, 0);
        } else if (c.between == Between::LineDisturbed) {
            f.cache.cancelSnoop();
        }
        f.cache.snoop(c.answer.da, c.answer.sa, obj::kReadRam + 1, c.answer.bytes.data(),
                      static_cast<uint16_t>(c.answer.bytes.size()));
        // A failed read leaves the buffer zeroed, so the expected bytes are zeros when nothing was
        // stored.
        std::array<uint8_t, 4> value{};
        EXPECT_EQ(f.cache.read(0, 1, 0x100, 4, value.data()), c.stored) << c.name;
        const std::vector<uint8_t> expected =
            c.stored ? c.answer.bytes : std::vector<uint8_t>{0, 0, 0, 0};
        EXPECT_EQ(std::vector<uint8_t>(value.begin(), value.end()), expected) << c.name;
        uint8_t first[1];
        // A one-byte read fails too, so a refused answer stores no part of itself.
        EXPECT_EQ(f.cache.read(0, 1, 0x100, 1, first), c.stored) << c.name << ": nothing at all";
    }
}

// The four read codes 0x01, 0x05, 0x11 and 0x15 map in order to memory types 0 to 3, and each
// answer is stored under the type its request code names.
TEST(Snooping, EveryMemoryTypeAndRequestsTooShortToCarryTheirRange) {
    CacheFixture f;
    const std::vector<uint8_t> bytes{0xAB, 0xCD};
    for (uint8_t type = 0; type < 4; ++type) {
        const uint8_t code = std::array<uint8_t, 4>{0x01, 0x05, 0x11, 0x15}[type];
        f.snoopRead(9, code, {0x20, 0x00, 0x00, 0x02}, bytes);
        uint8_t value[2];
        EXPECT_TRUE(f.cache.read(type, 9, 0x2000, 2, value)) << int(type);
    }
    f.snoopRead(9, obj::kReadRam, {0x30, 0x00, 0x00}, bytes);  // no length: not a read
    uint8_t value[2];
    EXPECT_FALSE(f.cache.read(0, 9, 0x3000, 2, value));
    f.snoopRead(9, obj::kReadRam, {0xFF, 0xFE, 0x00, 0x02}, bytes);  // beyond 65535
    // 0xFFFE plus 2 ends at 0x10000, so the request is ignored and nothing is stored for it.
    EXPECT_FALSE(f.cache.read(0, 9, 0xFFFD, 2, value));
}

// A station being checked again: its answer is held, the range keeps the bytes the
// confirmed station gave. Confirmed, the held answer is fresh; not confirmed, it is gone
// and a later confirmation does not bring it back over newer bytes.
TEST(Snooping, AnswersOfAStationCheckedAgainCountOnlyOnceConfirmed) {
    // Both cases run the same sequence; only the verdict given to endHolding differs.
    struct Case {
        const char* name;
        bool confirmed;
        std::vector<uint8_t> after;  // the range once the check has ended
    };
    for (const Case& c : {Case{"confirmed", true, {0x22, 0x22}},
                          Case{"not confirmed", false, {0x11, 0x11}}}) {
        CacheFixture f;
        f.devices.setChecksum(9, 0x12345678);
        f.snoopRead(9, obj::kReadRam, {0x20, 0x00, 0x00, 0x02}, {0x11, 0x11});
        // The first answer, 0x11 0x11, is stored plainly. After markRecheck, the 0x22 0x22 answer
        // is held instead of replacing it.
        f.devices.markRecheck(9);
        f.snoopRead(9, obj::kReadRam, {0x20, 0x00, 0x00, 0x02}, {0x22, 0x22});
        std::vector<uint8_t> value(2);
        EXPECT_TRUE(f.cache.read(0, 9, 0x2000, 2, value.data())) << c.name;
        EXPECT_EQ(value, (std::vector<uint8_t>{0x11, 0x11})) << c.name << ": held, not shown";
        f.devices.endRecheck(9);
        f.cache.endHolding(9, c.confirmed);
        f.cache.endHolding(9, true);  // a later confirmation finds nothing held
        EXPECT_TRUE(f.cache.read(0, 9, 0x2000, 2, value.data())) << c.name;
        EXPECT_EQ(value, c.after) << c.name;
    }
}

// Type 4 and a range running past 0xFFFF (0xFFFE plus 4) fail before anything is written, so the
// 9s survive.
TEST(Reading, RangeIsCheckedBeforeTheBufferIsTouchedAndStaleBytesReadAsZeros) {
    CacheFixture f;
    std::array<uint8_t, 4> buffer{9, 9, 9, 9};
    EXPECT_FALSE(f.cache.read(4, 1, 0, 4, buffer.data()));
    EXPECT_FALSE(f.cache.read(0, 1, 0xFFFE, 4, buffer.data()));
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{9, 9, 9, 9}));
    // A null buffer is refused. A range never filled fails, zeroes the buffer and has no mask.
    EXPECT_FALSE(f.cache.read(0, 1, 0x100, 4, nullptr));
    EXPECT_FALSE(f.cache.read(0, 1, 0x100, 4, buffer.data()));  // never filled
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(f.cache.mask(0, 1, 0x100, 4), nullptr);

    const std::vector<uint8_t> value{1, 2, 3, 4};
    // add stores the bytes. mask gives one byte per cached byte, and a zero there marks that byte
    // stale.
    f.cache.add(0, 1, 0x100, 4, value.data());
    uint8_t* mask = f.cache.mask(0, 1, 0x100, 4);
    ASSERT_NE(mask, nullptr);
    mask[1] = 0;  // the caller marks a byte stale
    // One stale byte makes the whole read fail, yet all four bytes are still copied.
    EXPECT_FALSE(f.cache.read(0, 1, 0x100, 4, buffer.data()));
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{1, 2, 3, 4})) << "stale bytes are copied too";
    // maskClear reports true when there was a mask to clear. Afterwards even a single byte no
    // longer reads as fresh.
    EXPECT_TRUE(f.cache.maskClear());
    EXPECT_FALSE(f.cache.read(0, 1, 0x100, 1, buffer.data()));
}

// offline empties the cache, but the pointer from mask stays writable. Reads fail, maskClear finds
// nothing, and add is ignored until online again.
TEST(Reading, TheConnectionEndEmptiesTheCacheButNeverFreesAMaskUnderACaller) {
    CacheFixture f;
    const uint8_t value = 7;
    f.cache.add(2, 3, 0x10, 1, &value);
    uint8_t* mask = f.cache.mask(2, 3, 0x10, 1);
    ASSERT_NE(mask, nullptr);
    f.cache.offline();
    *mask = 0;  // still the library's memory (AddressSanitizer would object otherwise)
    uint8_t read = 9;
    EXPECT_FALSE(f.cache.read(2, 3, 0x10, 1, &read));
    EXPECT_FALSE(f.cache.maskClear());
    f.cache.add(2, 3, 0x10, 1, &value);  // offline: ignored
    f.cache.online();
    // After coming back online the old byte is gone: the read fails and zeroes it.
    EXPECT_FALSE(f.cache.read(2, 3, 0x10, 1, &read));
    EXPECT_EQ(read, 0);
    f.cache.add(2, 3, 0x10, 1, &value);
    // Adding again for the same station and type hands back the same mask memory as before.
    EXPECT_EQ(f.cache.mask(2, 3, 0x10, 1), mask) << "the same station and type again";
}

// Each frame carries the address high byte first, then the data. With write size 2 the five bytes
// go as 2, 2 and 1 at 0x100, 0x102 and 0x104. Size 0 sends them in one frame. Frames go to station
// 7 from 14 with code 0x07 for type 1.
TEST(Writing, FramesAreSplitByTheStationsWriteSize) {
    struct Case {
        uint8_t writeSize;
        std::vector<FrameRecord> frames;
    };
    const std::vector<uint8_t> data{1, 2, 3, 4, 5};
    const std::vector<Case> cases{
        {2,
         {{7, 14, 0x07, {0x01, 0x00, 1, 2}},
          {7, 14, 0x07, {0x01, 0x02, 3, 4}},
          {7, 14, 0x07, {0x01, 0x04, 5}}}},
        {0, {{7, 14, 0x07, {0x01, 0x00, 1, 2, 3, 4, 5}}}},
    };
    for (const Case& c : cases) {
        CacheFixture f;
        f.devices.setWriteSize(7, 1, c.writeSize);
        EXPECT_TRUE(f.cache.write(1, 7, 0x100, 5, data.data()));
        EXPECT_EQ(f.drainQueue(), c.frames) << int(c.writeSize);
    }
    CacheFixture f;
    // Type 4, 0xFFFD plus 5 running past 0xFFFF, and a null buffer are refused, and nothing
    // reaches the queue.
    EXPECT_FALSE(f.cache.write(4, 7, 0x100, 5, data.data()));
    EXPECT_FALSE(f.cache.write(0, 7, 0xFFFD, 5, data.data()));
    EXPECT_FALSE(f.cache.write(0, 7, 0x100, 5, nullptr));
    EXPECT_EQ(f.queue.size(), 0u);
}

// writeAndVerify returns how many bytes are not yet confirmed. Given a status array, it marks each
// byte: 3 equal to the cache, 2 write queued, 1 no room in the queue.
TEST(WriteAndVerify, ConfirmsEqualBytesWritesDifferentOnesAndWaitsForRoom) {
    CacheFixture f;
    const std::vector<uint8_t> cached{1, 2, 3};
    f.cache.add(0, 5, 0x40, 3, cached.data());
    std::array<uint8_t, 3> status{};

    // All three bytes match the cache, so 0 is returned and nothing is queued.
    EXPECT_EQ(f.cache.writeAndVerify(0, 5, 0x40, 3, cached.data(), false, status.data()), 0u);
    EXPECT_EQ(status, (std::array<uint8_t, 3>{3, 3, 3}));
    EXPECT_EQ(f.queue.size(), 0u);

    const std::vector<uint8_t> wanted{1, 9, 3};
    // Only the middle byte differs, so a single write of 9 at 0x41 is queued.
    EXPECT_EQ(f.cache.writeAndVerify(0, 5, 0x40, 3, wanted.data(), false, status.data()), 1u);
    EXPECT_EQ(status, (std::array<uint8_t, 3>{3, 2, 3}));
    EXPECT_EQ(f.drainQueue(), (std::vector<FrameRecord>{{5, 14, obj::kWriteRam, {0x00, 0x41, 9}}}));

    // The byte is stale until read back: left alone, and a read of the range is queued.
    status = {};
    // With no status array the return value still counts the one unconfirmed byte.
    EXPECT_EQ(f.cache.writeAndVerify(0, 5, 0x40, 3, wanted.data(), false, nullptr), 1u);
    EXPECT_EQ(f.drainQueue(),
              (std::vector<FrameRecord>{{5, 14, obj::kReadRam, {0x00, 0x40, 0, 3}}}));

    const uint8_t other = 8;
    // A fresh 8 at 0x41 differs from the wanted 9 again. Sixteen empty records leave no room, so
    // the write is not queued and the byte gets status 1.
    f.cache.add(0, 5, 0x41, 1, &other);
    for (int i = 0; i < 16; ++i) {
        f.queue.push({});
    }
    EXPECT_EQ(f.cache.writeAndVerify(0, 5, 0x40, 3, wanted.data(), false, status.data()), 1u);
    EXPECT_EQ(status, (std::array<uint8_t, 3>{3, 1, 3}));

    EXPECT_EQ(f.cache.writeAndVerify(0, 5, 0x40, 3, wanted.data(), true, status.data()), 3u)
        << "invalidated: nothing confirmed";
}

// Each piece is a read frame to station 5 with a 32-bit address and a 16-bit length, high bytes
// first. 200 bytes in chunks of 64 give 64, 64, 64 and a last 8 at 0x10C0; 512 in chunks of 256
// give two pieces.
TEST(Flash, RequestQueuesPiecesOfAtMostTheChunk) {
    CacheFixture f;
    ASSERT_TRUE(f.cache.flashRequest(5, 0x1000, 200, 64));
    std::vector<std::pair<uint32_t, uint32_t>> pieces;
    for (const FrameRecord& r : f.drainQueue()) {
        ASSERT_EQ(r.obj, obj::kReadNvmem32);
        ASSERT_EQ(r.da, 5);
        ASSERT_EQ(r.data.size(), 6u);
        // Rebuilds the big-endian address from bytes 0 to 3 and the length from bytes 4 and 5.
        pieces.emplace_back(
            (uint32_t{r.data[0]} << 24) | (r.data[1] << 16) | (r.data[2] << 8) | r.data[3],
            (r.data[4] << 8) | r.data[5]);
    }
    EXPECT_EQ(pieces, (std::vector<std::pair<uint32_t, uint32_t>>{
                          {0x1000, 64}, {0x1040, 64}, {0x1080, 64}, {0x10C0, 8}}));
    ASSERT_TRUE(f.cache.flashRequest(5, 0, 512, 256));
    EXPECT_EQ(f.drainQueue().size(), 2u);
}

// A zero chunk never advances, and a chunk of 0x10000 does not fit the 16 length bits. 0xFFFFFF00
// plus 0x200 ends past the ceiling. With chunk 1, 0x10000 pieces are accepted and 0x10001 are
// refused. Offline, no request is accepted.
TEST(Flash, RefusesRequestsThatCouldNeverEnd) {
    CacheFixture f;
    EXPECT_FALSE(f.cache.flashRequest(5, 0, 100, 0));
    EXPECT_FALSE(f.cache.flashRequest(5, 0, 100, 0x10000)) << "only 16 bits of chunk count";
    EXPECT_FALSE(f.cache.flashRequest(5, 0xFFFFFF00, 0x200, 64)) << "ends beyond the ceiling";
    EXPECT_FALSE(f.cache.flashRequest(5, 0, 0x10001, 1)) << "too many pieces";
    EXPECT_TRUE(f.cache.flashRequest(5, 0, 0x10000, 1));
    f.queue.clear();
    EXPECT_EQ(f.queue.size(), 0u);
    f.cache.offline();
    EXPECT_FALSE(f.cache.flashRequest(5, 0, 100, 64));
}

// flashRequest selects station 5 and marks 0x1000 to 0x1007 missing; the snooped answer then fills
// them.
TEST(Flash, ReadsSeeOnlyCompleteRangesOfTheSelectedStation) {
    CacheFixture f;
    f.cache.flashRequest(5, 0x1000, 8, 8);
    const std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> request{0x00, 0x00, 0x10, 0x00, 0x00, 0x08};
    f.snoopRead(5, obj::kReadNvmem32, request, bytes);

    std::array<uint8_t, 9> buffer{};
    // Complete copies exactly 8 bytes, and the ninth byte of the buffer stays 0.
    EXPECT_EQ(f.cache.flashRead(5, 0x1000, 8, buffer.data()), FlashArea::ReadResult::Complete);
    EXPECT_EQ(buffer, (std::array<uint8_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    // An unselected station and a null buffer are refused. A ninth byte never answered, or an
    // address beyond the area, reads as Incomplete.
    EXPECT_EQ(f.cache.flashRead(6, 0x1000, 8, buffer.data()), FlashArea::ReadResult::Refused);
    EXPECT_EQ(f.cache.flashRead(5, 0x1000, 8, nullptr), FlashArea::ReadResult::Refused);
    EXPECT_EQ(f.cache.flashRead(5, 0x1000, 9, buffer.data()), FlashArea::ReadResult::Incomplete);
    EXPECT_EQ(f.cache.flashRead(5, 1'999'999, 2, buffer.data()), FlashArea::ReadResult::Incomplete)
        << "beyond the area";

    // Requesting again marks the part inside the area missing, even past its end.
    f.cache.flashRequest(5, 0x1004, 3'000'000, 0xFFFF);
    // Bytes before 0x1004 keep their state.
    EXPECT_EQ(f.cache.flashRead(5, 0x1000, 4, buffer.data()), FlashArea::ReadResult::Complete);
    EXPECT_EQ(f.cache.flashRead(5, 0x1004, 1, buffer.data()), FlashArea::ReadResult::Incomplete);

    // Answers for another station are ignored.
    f.snoopRead(6, obj::kReadNvmem32, request, bytes);
    EXPECT_EQ(f.cache.flashRead(5, 0x1004, 1, buffer.data()), FlashArea::ReadResult::Incomplete);
}

// Adding at 3'000'000 needs 3'000'016 bytes, and the area doubles until that fits, reaching
// 4'000'000. A range ending exactly at kCeiling stretches it to kCeiling and no further. One byte
// beyond is refused, as is any station other than the selected one.
TEST(Flash, AreaGrowsByDoublingUpToItsCeiling) {
    FlashArea area;
    area.setOnline(true);
    area.select(5);
    const std::vector<uint8_t> bytes(16, 0xEE);
    EXPECT_TRUE(area.add(5, 3'000'000, 16, bytes.data()));
    EXPECT_EQ(area.size(), 4'000'000u);
    EXPECT_TRUE(area.add(5, FlashArea::kCeiling - 16, 16, bytes.data()));
    EXPECT_EQ(area.size(), FlashArea::kCeiling);
    EXPECT_FALSE(area.add(5, FlashArea::kCeiling - 15, 16, bytes.data()));
    EXPECT_FALSE(area.add(6, 0, 16, bytes.data()));
}

}  // namespace
}  // namespace buslink::testing
