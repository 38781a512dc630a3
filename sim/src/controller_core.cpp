/*
 * Simulates a controller's firmware: handle() filters a heard frame, sends it by object code to
 * the read, write, flash-read or command handler, and each answers with an ACK built from the
 * request or a NACK. Writes pass through the lock check, the per-type size limit and store(), and
 * written() then carries out their side effects: the EEPROM mirror and the clock correction.
 * tick() drives the one-second clock, the test-mode lease and the end of a reboot, and wakeAt()
 * reports the earliest of these times. A reboot is two steps: command 0xF0 starts a silence, and
 * tick() ends it with coldStart(), which swaps in any staged layout while keeping the lockout and
 * the clock.
 */
#include "controller_core.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvane::sim {

namespace {

constexpr Micros kUnlockLifetime = millis(60000);
// A test-mode output frame: the sequence number and up to 32 output bytes.
constexpr std::size_t kTestModeFrame = 33;

// Reads a big-endian field; callers check the data size first. Example: data {0x01, 0x20, 0x00,
// 0x04} gives address 0x120 at offset 0 and length 4 at offset 2.
std::size_t fieldAt(const Bytes& data, std::size_t offset, std::size_t width) {
    return readBigEndian(std::span(data).subspan(offset, width));
}

// Overlap with the half-open range [begin, end). Example: from 0x55, count 3 against [0x50, 0x56)
// is true, since 0x55 < 0x56 and 0x50 < 0x58.
bool overlaps(std::size_t from, std::size_t count, std::size_t begin, std::size_t end) {
    return count > 0 && from < end && begin < from + count;
}

// Uses the Gregorian leap rule (2000 is leap, 2100 is not). The month is clamped, so a poked month
// 0 or 13 takes January's or December's length instead of indexing outside the table.
int daysInMonth(int year, int month) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[std::clamp(month, 1, 12) - 1];
}

// The clock's fields: year - 2000, month, day, hour, minute, second, each from its first
// value to its limit.
constexpr int kClockFields = 6;
// Month and day start at 1; the other fields start at 0.
constexpr int kClockFirsts[kClockFields] = {0, 1, 1, 0, 0, 0};

// The day's limit depends on the current year and month. Example: clock[0] = 24 and clock[1] = 2
// give 29. A year byte of 255 is 2255.
std::array<int, kClockFields> clockLimits(const std::uint8_t* clock) {
    return {255, 12, daysInMonth(2000 + clock[0], clock[1]), 23, 59, 59};
}

}  // namespace

// Shifts the number one bit right and, when the bit shifted out was 1, XORs the result with 0xB4.
// Example: 1 gives 0xB4, 0xB4 gives 0x5A, and 0x5A gives 0x2D. 0 always stays 0.
std::uint8_t nextTestModeSequence(std::uint8_t sequence) {
    const bool out = (sequence & 1) != 0;
    sequence = static_cast<std::uint8_t>(sequence >> 1);
    return out ? static_cast<std::uint8_t>(sequence ^ 0xB4) : sequence;
}

// config_ is declared before initialFirmware_, so initialFirmware_ copies from the moved-in
// config.
ControllerCore::ControllerCore(ControllerConfig config)
    : config_(std::move(config)),
      initialFirmware_{config_.checksum, config_.layout},
      memories_(config_.sizes) {
    // The factory image is still empty here, so the EEPROM as it stands at construction becomes
    // the one restore-default brings back.
    coldStart();
}

std::uint8_t ControllerCore::ramByte(std::size_t address) const {
    const Bytes& ram = memories_.area(MemoryType::Ram);
    // A read outside RAM gives 0 and a write outside RAM is dropped, so a layout that reaches past
    // a small RAM raises no error.
    return address < ram.size() ? ram[address] : 0;
}

void ControllerCore::setRamByte(std::uint16_t address, std::uint8_t value) {
    Bytes& ram = memories_.area(MemoryType::Ram);
    if (address < ram.size()) {
        ram[address] = value;
    }
}

void ControllerCore::setFlag(std::uint8_t flag, bool on) {
    // Flag 9 is byte bitArea + 1 with mask 0x02.
    const auto address = static_cast<std::uint16_t>(config_.layout.bitArea + flag / 8u);
    const auto mask = static_cast<std::uint8_t>(1u << (flag % 8));
    const std::uint8_t byte = ramByte(address);
    setRamByte(address, static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask));
}

// The lockout and the clock survive a reboot; everything else starts afresh.
ControllerCore::KeptOverReboot ControllerCore::keptOverReboot() const {
    const VariableLayout& layout = config_.layout;
    KeptOverReboot kept;
    kept.lockoutError = ramByte(layout.lockoutError);
    kept.lockedOut =
        (ramByte(layout.bitArea + layout.lockoutBit / 8u) >> (layout.lockoutBit % 8) & 1) != 0;
    for (std::size_t i = 0; i < kept.clock.size(); ++i) {
        kept.clock[i] = ramByte(layout.rtcYear + i);
    }
    return kept;
}

void ControllerCore::restore(const KeptOverReboot& kept) {
    const VariableLayout& layout = config_.layout;
    setRamByte(layout.lockoutError, kept.lockoutError);
    setFlag(layout.lockoutBit, kept.lockedOut);
    for (std::size_t i = 0; i < kept.clock.size(); ++i) {
        setRamByte(static_cast<std::uint16_t>(layout.rtcYear + i), kept.clock[i]);
    }
}

void ControllerCore::coldStart() {
    if (factoryEeprom_.empty()) {
        factoryEeprom_ = memories_.area(MemoryType::Eeprom);
    }
    // The kept values are read under the old layout and restored after the new one is swapped in,
    // so the lockout and the clock move to the new firmware's addresses.
    const KeptOverReboot kept = keptOverReboot();
    if (nextLayout_) {
        config_.layout = *std::exchange(nextLayout_, std::nullopt);
    }
    // Only RAM and XRAM are cleared. EEPROM and flash keep their contents.
    for (const MemoryType type : {MemoryType::Ram, MemoryType::Xram}) {
        Bytes& area = memories_.area(type);
        std::fill(area.begin(), area.end(), 0);
    }
    restore(kept);
    // The tables were just wiped, so the whole EEPROM is mirrored again, whatever autoMirror says.
    mirrorEeprom(0, memories_.area(MemoryType::Eeprom).size());
    setRamByte(config_.layout.group, static_cast<std::uint8_t>(config_.group >> 8));
    setRamByte(config_.layout.group + 1, static_cast<std::uint8_t>(config_.group));
    testModeUntil_ = 0;
    masterDisabled_ = false;
    sequenceKnown_ = false;
    unlockedBy_ = 0xFF;
}

void ControllerCore::mirrorEeprom(std::size_t address, std::size_t length) {
    const auto& layout = config_.layout;
    const Bytes& eeprom = memories_.area(MemoryType::Eeprom);
    Bytes& xram = memories_.area(MemoryType::Xram);
    for (std::size_t e = address; e < address + length && e < eeprom.size(); ++e) {
        // Only addresses strictly inside a table are mirrored.
        const std::size_t inRam = layout.ramTableBegin + e;
        // The bounds are strict, so each table's first entry is never written. In layout 0, EEPROM
        // 0 would land on 0x200 and is skipped, while EEPROM 0x3FF lands on 0x5FF and is copied.
        // The XRAM index is signed, so EEPROM below the offset gives a negative index and is
        // skipped rather than wrapping.
        if (inRam > layout.ramTableBegin && inRam < layout.ramTableEnd) {
            setRamByte(static_cast<std::uint16_t>(inRam), eeprom[e]);
        }
        const auto inXram = static_cast<std::int64_t>(e) - layout.xramTableOffset +
                            static_cast<std::int64_t>(layout.xramTableBegin);
        if (inXram > layout.xramTableBegin && inXram < layout.xramTableEnd &&
            static_cast<std::size_t>(inXram) < xram.size()) {
            xram[static_cast<std::size_t>(inXram)] = eeprom[e];
        }
    }
}

void ControllerCore::countRun() {
    const std::uint16_t at = config_.layout.runCounter;
    // The counter is two bytes, high byte first, and wraps from 0xFFFF to 0. If it lies outside
    // EEPROM, nothing happens.
    auto current = memories_.read(MemoryType::Eeprom, at, 2);
    if (!current) {
        return;
    }
    const auto next = static_cast<std::uint16_t>(readBigEndian(*current) + 1);
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(next >> 8),
                                   static_cast<std::uint8_t>(next)};
    memories_.write(MemoryType::Eeprom, at, bytes);
    // This is the controller's own change, so it is mirrored even without autoMirror.
    mirrorEeprom(at, 2);
}

bool ControllerCore::takeRebooted() {
    return std::exchange(rebooted_, false);
}

void ControllerCore::reboot(Micros now, std::optional<std::uint32_t> newChecksum) {
    if (newChecksum) {
        // The checksum changes at once; the layout is only staged and takes effect when
        // coldStart() ends the silence. A checksum matching no known firmware keeps the current
        // layout, and a later matching entry in otherFirmware wins over earlier ones and over the
        // initial firmware.
        config_.checksum = *newChecksum;
        if (*newChecksum == initialFirmware_.checksum) {
            nextLayout_ = initialFirmware_.layout;
        }
        for (const Firmware& firmware : config_.otherFirmware) {
            if (firmware.checksum == *newChecksum) {
                nextLayout_ = firmware.layout;
            }
        }
    }
    applyCommand(0xF0, 0xFF, now);
}

void ControllerCore::setClock(int year, int month, int day, int hour, int minute, int second,
                              Micros now) {
    // The fields are stored as given, without range correction.
    const std::uint8_t fields[6] = {
        static_cast<std::uint8_t>(year - 2000), static_cast<std::uint8_t>(month),
        static_cast<std::uint8_t>(day),         static_cast<std::uint8_t>(hour),
        static_cast<std::uint8_t>(minute),      static_cast<std::uint8_t>(second)};
    memories_.write(MemoryType::Ram, config_.layout.rtcYear, fields);
    // The clock starts running here; until this call, or until a write of the seconds,
    // nextClockTick_ stays at kNever.
    nextClockTick_ = now + millis(1000);
}

std::uint8_t* ControllerCore::clockBytes() {
    Bytes& ram = memories_.area(MemoryType::Ram);
    const std::size_t at = config_.layout.rtcYear;
    // The clock needs all six bytes inside RAM.
    return at + kClockFields <= ram.size() ? &ram[at] : nullptr;
}

// One second of the clock in its RAM variables (year - 2000, month, day, hour, minute,
// second), carrying into the next field; values poked out of range carry at once.
void ControllerCore::advanceClock() {
    std::uint8_t* clock = clockBytes();
    if (clock == nullptr) {
        return;
    }
    const auto limits = clockLimits(clock);
    // Increments from the seconds upward and stops at the first field that doesn't overflow.
    // Example: 24-12-31 23:59:59 gives second 0, minute 0, hour 0, day 32 > 31 so 1, month 13 > 12
    // so 1, then year 25 and it stops. A year of 255 wraps to 0, so 2255 rolls over to 2000.
    for (int field = kClockFields - 1; field >= 0; --field) {
        if (++clock[field] <= limits[field] && clock[field] >= kClockFirsts[field]) {
            return;
        }
        clock[field] = static_cast<std::uint8_t>(kClockFirsts[field]);
    }
}

// A value the PC wrote out of range is set to the nearest valid one, as a clock chip's
// setter does: month 0 becomes 1 and 13 becomes 12, day 0 becomes 1 and a day past the end
// of the month its last day, hours above 23 become 23, minutes and seconds above 59 become 59.
void ControllerCore::correctClock() {
    std::uint8_t* clock = clockBytes();
    // The year is skipped because every byte value is a valid year. Example: year 23, month 2, day
    // 31 gives day 28.
    for (int field = 1; clock != nullptr && field < kClockFields; ++field) {
        // The month is set right before the day's limit is taken from it.
        clock[field] = static_cast<std::uint8_t>(
            std::clamp<int>(clock[field], kClockFirsts[field], clockLimits(clock)[field]));
    }
}

void ControllerCore::tick(Micros now) {
    // A loop rather than a single step, so a late tick catches up on every missed second: 3.5 s
    // late advances the clock three times.
    while (now >= nextClockTick_) {
        advanceClock();
        nextClockTick_ += millis(1000);
    }
    if (testModeActive() && now >= testModeUntil_) {
        testModeUntil_ = 0;
        setRamByte(config_.layout.testModeActive, 0);
    }
    // The reboot ends with a cold start; rebooted_ is then reported once through takeRebooted().
    if (rebootPending_ && now >= silentUntil_) {
        rebootPending_ = false;
        coldStart();
        rebooted_ = true;
    }
}

Micros ControllerCore::wakeAt() const {
    // Gives kNever when no clock, lease or reboot is pending.
    Micros next = std::min(nextClockTick_, testModeActive() ? testModeUntil_ : kNever);
    if (rebootPending_) {
        next = std::min(next, silentUntil_);
    }
    return next;
}

Frame ControllerCore::ack(const Frame& request, Bytes data) const {
    // The answer goes back to the sender with the request's object code plus one. Example: request
    // 0x21 is answered with 0x22.
    return Frame{request.sa, config_.address, static_cast<std::uint8_t>(request.obj + 1),
                 std::move(data)};
}

Frame ControllerCore::nack(const Frame& request) const {
    return Frame{request.sa, config_.address, code::Nack, {}};
}

bool ControllerCore::addressedRequest(const Frame& frame, Micros now) const {
    // Uses the same filter as handle(), but a broadcast doesn't count because its da is not this
    // address.
    return !silent(now) && frame.sa != config_.address && frame.da == config_.address &&
           (frame.obj & 1) != 0 && frame.obj != code::Token;
}

std::optional<Frame> ControllerCore::acknowledgementOnly(const Frame& request) const {
    // Acknowledges without checking the lock, the size limit or the memory: a write needs only its
    // 2-byte address, and a command only needs to be supported.
    if (writeTarget(request.obj) && request.data.size() >= 2) {
        return ack(request);
    }
    if (request.obj == code::Command && !request.data.empty() &&
        config_.supports(request.data[0])) {
        return ack(request, Bytes{request.data[0]});
    }
    return std::nullopt;
}

Micros ControllerCore::workTime(const Frame& request, const Frame& answer) const {
    const auto target = writeTarget(request.obj);
    const bool eepromWrite = target == MemoryType::Eeprom || target == MemoryType::Xeeprom;
    // Only an ACK of an EEPROM or XEEPROM write takes longer; a NACK doesn't. Example: 10 data
    // bytes are 8 written bytes, so 8 × eepromWritePerByte.
    if (!eepromWrite || answer.obj != request.obj + 1 || request.data.size() < 2) {
        return 0;
    }
    return static_cast<Micros>(request.data.size() - 2) * config_.eepromWritePerByte;
}

std::optional<Frame> ControllerCore::handle(const Frame& frame, Micros now) {
    // Skips frames this controller sent itself. Even object codes are answers, and the token is
    // not a request.
    if (silent(now) || frame.sa == config_.address) {
        return std::nullopt;
    }
    const bool broadcast = frame.da == kBroadcast;
    if ((frame.da != config_.address && !broadcast) || (frame.obj & 1) == 0 ||
        frame.obj == code::Token) {
        return std::nullopt;
    }
    std::optional<Frame> answer;
    if (auto type = readTarget(frame.obj)) {
        answer = answerRead(frame, *type);
    } else if (auto target = writeTarget(frame.obj)) {
        answer = answerWrite(frame, *target, now);
    } else if (frame.obj == code::ReadRomChecksum) {
        Bytes data;
        appendBigEndian(data, config_.checksum, 4);
        answer = ack(frame, std::move(data));
    } else if (frame.obj == code::ReadGroup) {
        Bytes data;
        appendBigEndian(data, config_.group, 2);
        answer = ack(frame, std::move(data));
    } else if (frame.obj == code::ReadNvmem32) {
        answer = answerNvmem(frame);
    } else if (frame.obj == code::Command) {
        answer = answerCommand(frame, now);
    } else {
        answer = nack(frame);
    }
    // A broadcast is carried out in full, but its answer is dropped.
    if (broadcast) {
        return std::nullopt;
    }
    return answer;
}

std::optional<Frame> ControllerCore::answerRead(const Frame& request, MemoryType type) const {
    // The data must be exactly a 2-byte address and a 2-byte length; a range outside the memory
    // gets a NACK.
    if (request.data.size() != 4) {
        return nack(request);
    }
    auto bytes = memories_.read(type, fieldAt(request.data, 0, 2), fieldAt(request.data, 2, 2));
    if (!bytes) {
        return nack(request);
    }
    return ack(request, Bytes(bytes->begin(), bytes->end()));
}

std::optional<Frame> ControllerCore::answerNvmem(const Frame& request) const {
    // The data must be a 4-byte flash address and a 2-byte length.
    if (request.data.size() != 6) {
        return nack(request);
    }
    auto bytes =
        memories_.read(MemoryType::Flash, fieldAt(request.data, 0, 4), fieldAt(request.data, 4, 2));
    if (!bytes) {
        return nack(request);
    }
    return ack(request, Bytes(bytes->begin(), bytes->end()));
}

bool ControllerCore::writeAllowed(const Frame& request, Micros now) const {
    if (!config_.lockMode) {
        return true;
    }
    const auto& layout = config_.layout;
    const Bytes& ram = memories_.area(MemoryType::Ram);
    // In lock mode, a write passes in any of three ways. Any one-byte RAM write to RL_PC_ADDR
    // passes, so a PC can name itself. A writer already named there passes. So does the last
    // unlocker, within 60 s of its unlock, which each new unlock restarts.
    const bool announcesPcAddress = request.obj == code::WriteRam && request.data.size() == 3 &&
                                    fieldAt(request.data, 0, 2) == layout.pcAddress;
    const bool namedPc = layout.pcAddress < ram.size() && ram[layout.pcAddress] == request.sa;
    const bool unlocked = unlockedBy_ == request.sa && now - unlockedAt_ <= kUnlockLifetime;
    return announcesPcAddress || namedPc || unlocked;
}

// The write limit of the memory type; the test-mode tag takes a whole output frame whatever
// the limit.
bool ControllerCore::writeFits(MemoryType type, std::size_t address, std::size_t length) const {
    const std::uint16_t limit = config_.writeLimit[static_cast<std::size_t>(type)];
    // The limit is indexed by the memory type's enum value. Example: with an XRAM limit of 16, a
    // 33-byte frame to the test-mode tag passes, while 34 bytes or any other address fails.
    const bool outputFrame = type == MemoryType::Xram && address == config_.layout.testModeTag &&
                             length <= kTestModeFrame;
    return limit == 0 || length <= limit || outputFrame;
}

bool ControllerCore::store(MemoryType type, std::size_t address,
                           std::span<const std::uint8_t> bytes, Micros now) {
    // The read-only check comes before the write, so a refused range stores nothing at all.
    if ((type == MemoryType::Eeprom && config_.readOnly(address, bytes.size())) ||
        !memories_.write(type, address, bytes)) {
        return false;
    }
    written(type, address, bytes.size(), now);
    return true;
}

std::optional<Frame> ControllerCore::answerWrite(const Frame& request, MemoryType type,
                                                 Micros now) {
    if (request.data.size() < 2) {
        return nack(request);
    }
    const std::size_t address = fieldAt(request.data, 0, 2);
    const auto bytes = std::span(request.data).subspan(2);
    if (!writeAllowed(request, now) || !writeFits(type, address, bytes.size())) {
        return nack(request);
    }
    // Test-mode frames bypass store(): they are acknowledged even while test mode is off, and
    // acceptTestModeFrame() then drops them.
    if (type == MemoryType::Xram && address == config_.layout.testModeTag) {
        acceptTestModeFrame(bytes);
        return ack(request);
    }
    return store(type, address, bytes, now) ? ack(request) : nack(request);
}

// What a PC's write sets off: the EEPROM mirror (with auto-mirror), and in the clock the
// correction of values out of range; a write of the seconds starts the next second afresh.
void ControllerCore::written(MemoryType type, std::size_t address, std::size_t length, Micros now) {
    // Without autoMirror, the PC's EEPROM writes don't reach the tables.
    if (type == MemoryType::Eeprom && config_.autoMirror) {
        mirrorEeprom(address, length);
    }
    const std::size_t clock = config_.layout.rtcYear;
    const std::size_t seconds = clock + kClockFields - 1;
    // Example: a 2-byte write at rtcYear + 4 (minute, second) corrects the clock and restarts the
    // one-second timer; a write to the year alone corrects the other fields but keeps the timer.
    if (type != MemoryType::Ram || !overlaps(address, length, clock, seconds + 1)) {
        return;
    }
    correctClock();
    if (overlaps(address, length, seconds, seconds + 1)) {
        nextClockTick_ = now + millis(1000);
    }
}

void ControllerCore::acceptTestModeFrame(std::span<const std::uint8_t> written) {
    if (!testModeActive() || written.empty()) {
        return;
    }
    const std::uint8_t sequence = written[0];
    // The first frame after test mode starts only sets the expectation. The expectation follows
    // the number received, so one skipped frame counts once, and the counter byte wraps after 255.
    // Example: 1 then 0x5A counts one mismatch and then expects 0x2D.
    if (sequenceKnown_ && sequence != expectedSequence_) {
        const std::uint16_t counter = config_.layout.testModeMismatches;
        setRamByte(counter, static_cast<std::uint8_t>(ramByte(counter) + 1));
    }
    sequenceKnown_ = true;
    expectedSequence_ = nextTestModeSequence(sequence);
    memories_.write(MemoryType::Xram, config_.layout.testModeTag, written);
}

std::optional<Frame> ControllerCore::answerCommand(const Frame& request, Micros now) {
    // An empty or unsupported command gets a NACK; the ACK echoes the command byte.
    if (request.data.empty() || !config_.supports(request.data[0])) {
        return nack(request);
    }
    applyCommand(request.data[0], request.sa, now);
    return ack(request, Bytes{request.data[0]});
}

// from is the sender's address; reboot() passes 0xFF. Codes without a case do nothing.
void ControllerCore::applyCommand(std::uint8_t command, std::uint8_t from, Micros now) {
    const auto& layout = config_.layout;
    switch (command) {
        case 0x0F:
            setRamByte(layout.lockoutError, 0);
            setFlag(layout.lockoutBit, false);
            break;
        case 0x10:
            setRamByte(layout.idleRequest, 1);
            break;
        case 0x20:
            setRamByte(layout.firmwareUpdate, 1);
            break;
        case 0x30:
            masterDisabled_ = true;
            break;
        case 0x40:
            // Repeating the start command while test mode runs renews the lease from now and keeps
            // the known sequence.
            if (!testModeActive()) {
                sequenceKnown_ = false;
            }
            testModeUntil_ = now + config_.testModeLease;
            setRamByte(layout.testModeActive, 1);
            break;
        case 0x41:
            testModeUntil_ = 0;
            setRamByte(layout.testModeActive, 0);
            break;
        case 0x50:
            clearHistory();
            break;
        case 0x5A:
            unlockedBy_ = from;
            unlockedAt_ = now;
            break;
        case 0x6A:
            restoreDefault();
            break;
        case 0xF0:
            // The controller is silent from now until tick() reaches silentUntil_ and cold starts
            // it.
            rebootPending_ = true;
            silentUntil_ = now + config_.rebootSilence;
            break;
        default:
            break;
    }
}

void ControllerCore::clearHistory() {
    const auto& layout = config_.layout;
    const Bytes zeros(layout.historyLength, 0);
    // The cleared counters are mirrored even without autoMirror.
    memories_.write(MemoryType::Eeprom, layout.historyBegin, zeros);
    mirrorEeprom(layout.historyBegin, zeros.size());
    Bytes& flash = memories_.area(MemoryType::Flash);
    for (const LogGeometry* log : {&config_.errorLog, &config_.dataLog}) {
        // Each log is clipped to the flash size; a log that is absent or starts past the end is
        // skipped. Cleared bytes are set to 0xFF, flash's erased value.
        const std::size_t end = std::min<std::size_t>(flash.size(), log->begin + log->size);
        if (log->present() && log->begin < end) {
            std::fill(flash.begin() + log->begin, flash.begin() + end, 0xFF);
        }
    }
}

void ControllerCore::restoreDefault() {
    Bytes& eeprom = memories_.area(MemoryType::Eeprom);
    // Bytes below protectedEnd keep their values, and only the part both images cover is copied.
    // Example: protectedEnd 0x10 with both images 0x800 bytes restores 0x10 to 0x7FF.
    const std::size_t from = std::min<std::size_t>(config_.layout.protectedEnd, eeprom.size());
    const std::size_t to = std::min(eeprom.size(), factoryEeprom_.size());
    for (std::size_t i = from; i < to; ++i) {
        eeprom[i] = factoryEeprom_[i];
    }
    // The whole EEPROM is mirrored afterwards, whatever autoMirror says.
    mirrorEeprom(0, eeprom.size());
}

}  // namespace orvane::sim
