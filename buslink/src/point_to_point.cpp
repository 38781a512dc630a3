/*
 * Runs one device on a direct serial link as station 0. Each cycle either searches the ports,
 * where tryPort builds transport, PortChannel and EchoLine in turn and keeps them only if the
 * synchronise command succeeds, or serves one item: a queued frame first, else the cache's next
 * read request. run sends identity reads, range reads and range writes to their handlers, which
 * report the request and answer frames through the callbacks as if they had been seen on a bus and
 * put read data into the cache. A failure on the line reports the request given up, then clears
 * the station and reports it lost.
 */
#include "point_to_point.h"

#include <algorithm>

#include "byte_order.h"
#include "memory_types.h"
#include "object_codes.h"

namespace buslink {
namespace {

// Command bytes of the echo protocol.
namespace cmd {
constexpr uint8_t kSynchronise = 0x9F;
constexpr uint8_t kReadRam = 0x81;
constexpr uint8_t kWriteRam = 0x83;
constexpr uint8_t kReadEeprom = 0x85;
constexpr uint8_t kReadEepromLong = 0x95;
constexpr uint8_t kWriteEeprom = 0x87;
constexpr uint8_t kWriteEepromLong = 0x97;
constexpr uint8_t kReadChecksum = 0x8F;
constexpr uint8_t kReadXram = 0x91;
constexpr uint8_t kWriteXram = 0x93;
// Zero marks a missing long form; reachable refuses any RAM or XRAM range that would need it, so
// it is never sent.
constexpr uint8_t kNoLongForm = 0;
}  // namespace cmd

// The group is read as the two RAM bytes at this address, through the ordinary short-form RAM
// read.
constexpr uint8_t kGroupAddress = 0xFE;  // the device group is the RAM word here
constexpr uint8_t kTypeRam = 0;
constexpr uint8_t kTypeEeprom = 1;
constexpr uint8_t kTypeXram = 2;

struct Commands {
    uint8_t shortForm;
    uint8_t longForm;
};

// The commands of RAM, EEPROM and XRAM (types 0-2); only EEPROM has a long form.
constexpr Commands kReadCommands[] = {{cmd::kReadRam, cmd::kNoLongForm},
                                      {cmd::kReadEeprom, cmd::kReadEepromLong},
                                      {cmd::kReadXram, cmd::kNoLongForm}};
constexpr Commands kWriteCommands[] = {{cmd::kWriteRam, cmd::kNoLongForm},
                                       {cmd::kWriteEeprom, cmd::kWriteEepromLong},
                                       {cmd::kWriteXram, cmd::kNoLongForm}};

// Memory types this protocol reads and writes: RAM, EEPROM and XRAM.
std::optional<uint8_t> servedType(uint8_t code, uint8_t offset) {
    // With offset 0 this matches read codes and with offset 2 write codes, since a write code is
    // its read code plus 2: 0x13 is 0x11 + 2, so it gives type 2. XEEPROM is never matched, so run
    // treats its codes as nothing to do.
    for (const uint8_t type : {kTypeRam, kTypeEeprom, kTypeXram}) {
        if (code == readCode(type) + offset) {
            return type;
        }
    }
    return std::nullopt;
}

// Memories without a long form are reached with one address byte only: a range ending
// beyond 256 would reach other addresses, so it is refused.
bool reachable(uint8_t type, uint32_t address, uint32_t length) {
    // For example, RAM at 250 with length 10 ends at 260 and is refused, while EEPROM always
    // passes here and is only bounded by kMemoryEnd in readRange.
    return type == kTypeEeprom || address + length <= PointToPoint::kShortFormEnd;
}

}  // namespace

PointToPoint::PointToPoint(const PointToPointParts& parts, Sleeper& sleeper,
                           const std::atomic<bool>& stop)
    : parts_(parts), sleeper_(sleeper), stop_(stop) {}

PointToPoint::~PointToPoint() {
    end();
}

void PointToPoint::begin() {
    parts_.devices.clearAll(own());
}

void PointToPoint::end() {
    // Released in reverse order of creation, because the line uses the port channel and the
    // channel uses the transport.
    line_.reset();
    if (port_) {
        port_->close();
    }
    port_.reset();
    transport_.reset();
}

void PointToPoint::cycle() {
    if (found()) {
        serveOne();
    } else {
        search();
    }
}

// ---- the port search ----------------------------------------------------------------------

void PointToPoint::search() {
    // The search returns at the first port that synchronises and leaves it open. If stop is set or
    // every index up to kLastIndex fails, the next cycle starts again at 0.
    for (uint32_t index = 0; index <= kLastIndex && !stop_.load(); ++index) {
        if (tryPort(index)) {
            return;
        }
    }
}

bool PointToPoint::tryPort(uint32_t index) {
    // Any earlier port is released first, so every attempt starts from nothing.
    end();
    parts_.settings.portIndex = index;
    transport_ = parts_.openIndex(index);
    if (!transport_) {
        return false;
    }
    port_ = std::make_unique<PortChannel>(*transport_, parts_.settings, stop_);
    // Every failure path calls end, so found() stays false until both the open and the synchronise
    // have succeeded.
    if (port_->open(OpenMode::PointToPoint) != OpenResult::Opened) {
        end();
        return false;
    }
    line_ = std::make_unique<EchoLine>(*port_, parts_.statistics, sleeper_, stop_);
    if (!line_->transaction([this] { return line_->command(cmd::kSynchronise); })) {
        end();
        return false;
    }
    return true;
}

// ---- serving the queue and the cache requests ---------------------------------------------

void PointToPoint::serveOne() {
    // A half of the identity that is known or refused (a zero value) is not asked again.
    if (parts_.queue.size() == 0) {
        // Identity reads are queued only while the queue is empty, so they never pile up ahead of
        // program frames, and the pop below finds them in this same call.
        if (parts_.devices.wanted(kStation, DeviceTable::Half::Checksum)) {
            parts_.queue.push({kStation, own(), obj::kReadRomChecksum, {}});
        }
        if (parts_.devices.wanted(kStation, DeviceTable::Half::Group)) {
            parts_.queue.push({kStation, own(), obj::kReadGroup, {}});
        }
    }
    if (auto record = parts_.queue.pop()) {
        execute(std::move(*record));
        return;
    }
    // The request is taken under the library's mutex; the transaction runs without it,
    // so that readers of the cache never wait for the line.
    if (const auto next = parts_.cache.nextRequest()) {
        const ReadRequest& request = next->request;
        // Address and length go as two big-endian bytes each, the layout readRange parses: address
        // 0x1234 with length 0x10 becomes 12 34 00 10.
        execute(
            {request.device,
             own(),
             request.code,
             {static_cast<uint8_t>(request.address >> 8), static_cast<uint8_t>(request.address),
              static_cast<uint8_t>(request.length >> 8), static_cast<uint8_t>(request.length)}});
    }
}

void PointToPoint::execute(FrameRecord record) {
    // Whatever addresses were queued, the frame is always from the own address to station 0.
    record.da = kStation;
    record.sa = own();
    const Outcome outcome = run(record);
    if (outcome == Outcome::Done) {
        return;
    }
    // Refused and Failed both count as given up, but only a failure on the line clears the station
    // and reports it lost; a refused record was never sent.
    parts_.callbacks.report(Event::RequestGivenUp);
    if (outcome == Outcome::Failed) {
        parts_.devices.clear(kStation, own());
        parts_.callbacks.report(Event::StationLost, kStation);
    }
}

PointToPoint::Outcome PointToPoint::run(const FrameRecord& record) {
    if (record.obj == obj::kReadRomChecksum || record.obj == obj::kReadGroup) {
        return readIdentity(record);
    }
    if (const auto type = servedType(record.obj, 0)) {
        return readRange(record, *type);
    }
    if (const auto type = servedType(record.obj, 2)) {
        return writeRange(record, *type);
    }
    // No frames are reported for these codes, and the station keeps its state.
    return Outcome::Done;  // any other code: nothing to do
}

void PointToPoint::answered(const FrameRecord& record, const std::vector<uint8_t>& data) {
    // The answer is reported as coming from station 0, with the request code plus one.
    parts_.callbacks.frame(own(), kStation, static_cast<uint8_t>(record.obj + 1), data.data(),
                           static_cast<uint16_t>(data.size()), 0);
}

PointToPoint::Outcome PointToPoint::readIdentity(const FrameRecord& record) {
    const bool checksum = record.obj == obj::kReadRomChecksum;
    // The request frame is reported before the transaction, so callbacks see it even when the line
    // fails.
    parts_.callbacks.frame(kStation, own(), record.obj, nullptr, 0, 0);
    std::vector<uint8_t> bytes(checksum ? 4 : 2);
    const bool done = line_->transaction([&] {
        return checksum ? line_->command(cmd::kReadChecksum) && line_->receive(bytes.data(), 4)
                        : readPiece(kTypeRam, kGroupAddress, 2, bytes.data());
    });
    if (!done) {
        return Outcome::Failed;
    }
    // The bytes are read big-endian: group bytes 01 02 give 0x0102.
    const uint32_t value = readBigEndian(bytes.data(), bytes.size());
    if (value == 0) {
        // A zero value is no identity: refused, and not asked for again.
        parts_.devices.refuse(kStation,
                              checksum ? DeviceTable::Half::Checksum : DeviceTable::Half::Group);
    } else {
        if (checksum) {
            parts_.devices.setChecksum(kStation, value);
        } else {
            parts_.devices.setGroup(kStation, static_cast<uint16_t>(value));
        }
        parts_.callbacks.report(Event::IdentityKnown, kStation);
    }
    // The answer is reported even when the value is zero and refused.
    answered(record, bytes);
    return Outcome::Done;
}

// The command and its address bytes: the short form with the address's low byte when the
// range ends within 256, else the long form with three address bytes.
bool PointToPoint::addressed(uint8_t code, uint8_t longCode, uint32_t address, uint32_t length) {
    // For example, address 0xF0 with length 0x10 ends at 256 and sends the short form with the
    // byte F0; with length 0x11 it sends the long form with 00 00 F0.
    const bool longForm = address + length > kShortFormEnd;
    std::vector<uint8_t> parameters;
    if (longForm) {
        parameters = {static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                      static_cast<uint8_t>(address)};
    } else {
        parameters = {static_cast<uint8_t>(address)};
    }
    // The length travels as one byte: readPiece passes at most kLongestPiece, and writeRange
    // refuses anything above 255.
    parameters.push_back(static_cast<uint8_t>(length));
    return line_->command(longForm ? longCode : code) &&
           line_->send(parameters.data(), parameters.size());
}

bool PointToPoint::readPiece(uint8_t type, uint32_t address, uint8_t length, uint8_t* into) {
    const Commands commands = kReadCommands[type];
    return addressed(commands.shortForm, commands.longForm, address, length) &&
           line_->receive(into, length);
}

PointToPoint::Outcome PointToPoint::readRange(const FrameRecord& record, uint8_t type) {
    // A record with fewer than four data bytes is refused before anything is sent.
    if (record.data.size() < 4) {
        return Outcome::Refused;
    }
    const uint32_t address = readBigEndian(record.data.data(), 2);
    const uint32_t length = readBigEndian(record.data.data() + 2, 2);
    // For example, EEPROM at 0xFFF0 with length 0x20 passes reachable but goes past kMemoryEnd, so
    // it is refused.
    if (!reachable(type, address, length) || address + length > kMemoryEnd) {
        return Outcome::Refused;
    }
    parts_.callbacks.frame(kStation, own(), record.obj, record.data.data(), 4, 0);
    std::vector<uint8_t> bytes(length);
    // Each piece of at most kLongestPiece bytes is its own transaction: a length of 300 is read as
    // 128, 128 and 44.
    for (uint32_t done = 0; done < length;) {
        const auto piece = static_cast<uint8_t>(std::min<uint32_t>(kLongestPiece, length - done));
        if (!line_->transaction(
                [&] { return readPiece(type, address + done, piece, bytes.data() + done); })) {
            // Data from pieces that were already read is dropped and never reaches the cache.
            return Outcome::Failed;  // the remaining pieces are not attempted
        }
        done += piece;
    }
    // The cache is filled only once every piece has arrived, so it never holds part of a range.
    parts_.cache.add(type, kStation, address, length, bytes.data());
    answered(record, bytes);
    return Outcome::Done;
}

PointToPoint::Outcome PointToPoint::writeRange(const FrameRecord& record, uint8_t type) {
    if (record.data.size() < 2) {
        return Outcome::Refused;
    }
    const uint32_t address = readBigEndian(record.data.data(), 2);
    // Everything after the two address bytes is data, so a two-byte record writes zero bytes.
    const auto length = static_cast<uint32_t>(record.data.size() - 2);
    // The length travels as one byte.
    if (!reachable(type, address, length) || length > 0xFF) {
        return Outcome::Refused;
    }
    parts_.callbacks.frame(kStation, own(), record.obj, record.data.data(),
                           static_cast<uint16_t>(record.data.size()), 0);
    const Commands commands = kWriteCommands[type];
    // The command, its address bytes and the data are sent in one transaction.
    const bool done = line_->transaction([&] {
        return addressed(commands.shortForm, commands.longForm, address, length) &&
               line_->send(record.data.data() + 2, length);
    });
    if (!done) {
        return Outcome::Failed;
    }
    // A write answer carries no data, and the cache is not changed here.
    answered(record, {});
    return Outcome::Done;
}

}  // namespace buslink
