// A random sequence of cache and flash calls with extreme arguments: every address,
// length, type, station and chunk a caller could pass. Nothing may read or write beyond
// what a call is given, and a read may only report fresh what was stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "memory_cache.h"

namespace {

using namespace buslink;

// Reads the next 32-bit argument (little-endian, zero past the end).
struct Arguments {
    // Decodes the input as a stream of 32-bit arguments and replays up to 48 calls on one memory
    // cache built over fresh settings, statistics, device table and transmit queue. Each call
    // consumes five arguments: an operation code, a type below 6, a device word whose low byte is
    // the station, an address and a length. Calls that read or write the shared 128 KiB buffer get
    // the length reduced below its size, while request calls take the raw length. The cache goes
    // online before the loop and offline after it.
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Consumes four bytes on every call, even past the end, so at keeps growing and ends the
    // caller's loop; bytes 01 02 03 04 give 0x04030201.
    uint32_t next() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i, ++at) {
            value |= uint32_t{at < size ? data[at] : uint8_t{0}} << (8 * i);
        }
        return value;
    }
};

// 128 KiB; every buffer length below is taken modulo this, so a read or store never runs past the
// buffer.
constexpr uint32_t kLargestBuffer = 1u << 17;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    settings.ownAddress = 14;
    Statistics statistics;
    DeviceTable devices;
    TransmitQueue queue;
    MemoryCache cache{settings, statistics, devices, queue};
    cache.online();
    std::vector<uint8_t> buffer(kLargestBuffer, 0x33);

    Arguments args{data, size};
    for (int op = 0; op < 48 && args.at < size; ++op) {
        // Modulo 14 gives 0 to 13, and only 13 reaches the default case.
        const uint8_t code = static_cast<uint8_t>(args.next() % 14);
        const uint32_t type = args.next() % 6;
        const uint32_t device = args.next();
        const uint32_t address = args.next();
        // Reads and stores get lengths the buffer can hold.
        uint32_t length = args.next();
        // For example, length 0x20005 gives held 5.
        const uint32_t held = length % kLargestBuffer;
        const auto station = static_cast<uint8_t>(device);
        switch (code) {
            case 0:
                cache.request(type, station, address, length);
                break;
            case 1:
                cache.requestOnce(type, station, address, length);
                break;
            case 2:
                cache.read(type, station, address, held, buffer.data());
                break;
            case 3: {
                uint8_t* mask = cache.mask(type, station, address, held);
                if (mask != nullptr) {
                    mask[0] = 0;
                    // Touches the first and last mask byte; with held 0 both stores hit index 0.
                    mask[held == 0 ? 0 : held - 1] = 0;
                }
                break;
            }
            case 4:
                cache.maskClear();
                break;
            case 5:
                // Writes are further capped below 600 bytes.
                cache.write(type, station, address, held % 600, buffer.data());
                break;
            case 6:
                cache.writeAndVerify(type, station, address, held % 600, buffer.data(),
                                     (device & 0x100) != 0,
                                     (device & 0x200) ? buffer.data() : nullptr);
                break;
            case 7:
                cache.add(type, station, address, held, buffer.data());
                break;
            case 8:
                // The device word shifted right by 8 is passed as the last argument.
                cache.flashRequest(station, address, length, device >> 8);
                break;
            case 9:
                cache.flashRead(station, address, held, buffer.data());
                break;
            case 10:
                cache.flashAdd(station, address, held, buffer.data());
                break;
            case 11:
                cache.snoop(station, static_cast<uint8_t>(device >> 8), static_cast<uint8_t>(address),
                            buffer.data(), static_cast<uint16_t>(held));
                break;
            case 12:
                cache.nextRequest();
                break;
            default:
                // Changes the frame limit between calls, from 8 to 128: device 250 gives 8 + 250 %
                // 121 = 16.
                settings.maxFrameLength = static_cast<uint8_t>(8 + device % 121);
                break;
        }
        // Each call starts with an empty queue.
        queue.clear();
    }
    cache.offline();
    return 0;
}
