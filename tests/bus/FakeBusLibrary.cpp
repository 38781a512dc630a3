/*
 * Implements the fake bus library: each export is a free function that records its name and
 * integer arguments as one text line in the current TFakeBus, throws if the test listed it in
 * Throwing, and answers from the fake's scripted fields. Table() gathers these functions into the
 * export table and blanks any name in Missing, and TFakeLibrarySource hands that table to the
 * loader or reports a load failure. The exports reach the fake through one global pointer that a
 * TFakeBus sets when constructed and clears when destroyed, so a fake must be alive whenever the
 * session calls the library. Frame and Event push data back through the callbacks the session
 * registered, and RunOnWorker runs scripted work on a thread that phcOffline stops and joins. The
 * call and frame records share one mutex because exports may be called from that worker as well as
 * the test's thread.
 */
#include "FakeBusLibrary.h"

#include <cstring>
#include <stdexcept>

namespace orvane::testing {

namespace {

// Set by the TFakeBus constructor and cleared by its destructor; Fake() dereferences it as is, so
// every export requires a live fake.
TFakeBus* g_current = nullptr;

TFakeBus& Fake() {
    return *g_current;
}

// Records the call and throws when the test asked for it.
template <typename... Args>
void Enter(const char* name, Args... args) {
    QString line = QLatin1String(name);
    ((line += QLatin1Char(' ') + QString::number(static_cast<qulonglong>(args))), ...);
    // Recorded before the throw, so a call that throws still appears in Calls().
    Fake().Record(line);
    if (Fake().Throwing.count(QLatin1String(name)) != 0)
        throw std::runtime_error(name);
}

TSentFrame Sent(std::uint32_t priority, std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                std::uint32_t length, const std::uint8_t* data) {
    // Priority stays 0 for phcTxFrame; a null data pointer gives an empty payload whatever the
    // length.
    TSentFrame frame{priority, da, sa, obj, {}};
    if (data != nullptr)
        frame.Data.assign(data, data + length);
    return frame;
}

std::uint32_t phcStatistics(PhcStatistics* record) {
    // Enter comes first, so a throwing phcStatistics leaves the caller's record untouched.
    Enter("phcStatistics");
    *record = Fake().Statistics;
    return 0;
}
std::uint32_t phcStatisticsClear() {
    Enter("phcStatisticsClear");
    // Clearing zeroes the scripted counters, so a later phcStatistics reads zeros.
    Fake().Statistics = {};
    return 0;
}
void phcConnectTxToRx(std::uint32_t flag) {
    Enter("phcConnectTxToRx", flag);
}
std::uint32_t phcPortAvailable(std::uint32_t index, char* text) {
    // Unknown indexes answer result 0 with empty text.
    Enter("phcPortAvailable", index);
    const auto found = Fake().Ports.find(index);
    const QByteArray description =
        found != Fake().Ports.end() ? found->second.second.toLatin1() : QByteArray();
    // Copies at most 127 characters and always terminates at index 127, so the caller's buffer
    // must hold 128 bytes and longer descriptions are cut.
    std::strncpy(text, description.constData(), 127);
    text[127] = '\0';
    return found != Fake().Ports.end() ? found->second.first : 0;
}
void phcAddress(std::uint32_t address) {
    Enter("phcAddress", address);
}
std::uintptr_t phcOnlineByName(const char*) {
    // Recorded with no arguments and answers 0, so tests can check the session never opens a port
    // by name.
    Enter("phcOnlineByName");
    return 0;
}
std::uintptr_t phcOnline(std::uint32_t index) {
    Enter("phcOnline", index);
    // State is set before the OnOnline hook runs, so the hook already sees Connected and the
    // opened index; the nonzero return stands for a successful open.
    Fake().Connected = true;
    Fake().OnlineIndex = index;
    if (Fake().OnOnline)
        Fake().OnOnline(index);
    return 1;
}
void phcOffline() {
    Enter("phcOffline");
    // The worker is stopped and joined before Connected turns false, so scripted work cannot run
    // on after the port is closed.
    Fake().JoinWorker();
    Fake().Connected = false;
}
void phcRegisterRxCallback(PhcRxCallback function) {
    // Records 1 or 0 for whether a callback was passed, which gives the "phcRegisterRxCallback 1"
    // line tests expect.
    Enter("phcRegisterRxCallback", function != nullptr ? 1 : 0);
    Fake().Rx = function;
}
void phcRegisterStatusCallback(PhcStatusCallback function) {
    Enter("phcRegisterStatusCallback", function != nullptr ? 1 : 0);
    Fake().Status = function;
}
void phcTxBusInit() {
    Enter("phcTxBusInit");
}
void phcTx(std::uint32_t reserved) {
    Enter("phcTx", reserved);
}
std::uint32_t phcScheduleFrame(std::uint32_t, std::uint32_t priority, std::uint32_t da,
                               std::uint32_t sa, std::uint32_t obj, std::uint32_t length,
                               const std::uint8_t* data) {
    // The first argument is ignored; scheduled frames are kept apart from direct phcTxFrame ones,
    // and the call line omits the data bytes.
    Enter("phcScheduleFrame", priority, da, sa, obj, length);
    Fake().RecordTx(Sent(priority, da, sa, obj, length, data), true);
    return 1;
}
std::uint32_t phcTxFrame(std::uint32_t, std::uint32_t, std::uint32_t da, std::uint32_t sa,
                         std::uint32_t obj, std::uint32_t length, const std::uint8_t* data) {
    Enter("phcTxFrame", da, sa, obj, length);
    Fake().RecordTx(Sent(0, da, sa, obj, length, data), false);
    return 1;
}
const char* phcObjectDesc(std::uint32_t code) {
    Enter("phcObjectDesc", code);
    // Names only codes 0x02 and 0xAA; any other code gives "UNKNOWN".
    return code == 0x02 ? "READ_RAM_ACK" : code == 0xAA ? "TOKEN_ACK" : "UNKNOWN";
}
std::uint32_t phcDeviceGroup(std::uint32_t address) {
    Enter("phcDeviceGroup", address);
    return 0;
}
std::uint32_t phcDeviceChecksum(std::uint32_t address) {
    Enter("phcDeviceChecksum", address);
    const auto found = Fake().Checksums.find(address);
    // Stations not scripted in Checksums answer 0.
    return found != Fake().Checksums.end() ? found->second : 0;
}
void phcClearQueue() {
    Enter("phcClearQueue");
    int& left = Fake().QueueEmptiesAfterClears;
    // Counts down once per clear and empties the queue when it reaches zero, e.g. 2 keeps
    // ItemsInQueue until the second clear; the default -1, or 0, never empties it.
    if (left > 0 && --left == 0)
        Fake().ItemsInQueue = 0;
}
void phcPassToken() {
    Enter("phcPassToken");
}
std::uint32_t phcItemsInQueue() {
    Enter("phcItemsInQueue");
    return Fake().ItemsInQueue;
}
const char* phcVersion() {
    Enter("phcVersion");
    return Fake().Version;
}
void phcActiveTime(std::uint32_t units) {
    Enter("phcActiveTime", units);
}
std::uint32_t ksCacheMaxFrameLength(std::uint32_t length) {
    Enter("ksCacheMaxFrameLength", length);
    // Echoes the requested length as the accepted one.
    return length;
}
void phcFastConnect(std::uint32_t flag) {
    Enter("phcFastConnect", flag);
}
void phcBaudrate(std::uint32_t baud) {
    Enter("phcBaudrate", baud);
}
void phcDeviceInformationClear(std::uint32_t address) {
    Enter("phcDeviceInformationClear", address);
}
void ksWriteSize(std::uint32_t type, std::uint32_t device, std::uint32_t size) {
    Enter("ksWriteSize", type, device, size);
}
std::uint32_t ksSetProtocol(std::uint32_t protocol) {
    Enter("ksSetProtocol", protocol);
    return 1;
}
std::uint32_t ksCacheMaskClear() {
    Enter("ksCacheMaskClear");
    return 1;
}
std::uint32_t ksCacheRead(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                          std::uint32_t length, std::uint8_t* buffer) {
    Enter("ksCacheRead", type, device, address, length);
    // Fills exactly length bytes with 0xAB so tests can recognise data read from the cache.
    std::memset(buffer, 0xAB, length);
    return 1;
}
std::uint32_t ksCacheRequest(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                             std::uint32_t length) {
    Enter("ksCacheRequest", type, device, address, length);
    return 1;
}
std::uint32_t ksCacheRequestClear() {
    Enter("ksCacheRequestClear");
    return 1;
}
std::uint8_t* ksCacheMask(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                          std::uint32_t length) {
    Enter("ksCacheMask", type, device, address, length);
    // No mask is ever returned, so the caller gets a null pointer.
    return nullptr;
}
std::uint32_t ksCacheWrite(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                           std::uint32_t length, const std::uint8_t*) {
    Enter("ksCacheWrite", type, device, address, length);
    return 1;
}
std::uint32_t ksRequest(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                        std::uint32_t length) {
    Enter("ksRequest", type, device, address, length);
    return 1;
}
void ksFlashAdd(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                const std::uint8_t*) {
    Enter("ksFlashAdd", device, address, length);
}
std::uint32_t ksFlashRequest(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                             std::uint32_t chunk) {
    Enter("ksFlashRequest", device, address, length, chunk);
    return 1;
}
std::uint32_t ksFlashRead(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                          std::uint8_t*) {
    Enter("ksFlashRead", device, address, length);
    return 1;
}

}  // namespace

TFakeBus::TFakeBus() {
    g_current = this;
}

TFakeBus::~TFakeBus() {
    // The worker is joined while g_current still points here, so its work can still call Fake().
    JoinWorker();
    g_current = nullptr;
}

TFakeBus& TFakeBus::Current() {
    return Fake();
}

TBusExportTable TFakeBus::Table() const {
    // Positional aggregate initialisation: the functions must stay in the same order as the fields
    // of TBusExportTable.
    TBusExportTable table{phcStatistics,
                          phcStatisticsClear,
                          phcConnectTxToRx,
                          phcPortAvailable,
                          phcAddress,
                          phcOnlineByName,
                          phcOnline,
                          phcOffline,
                          phcRegisterRxCallback,
                          phcRegisterStatusCallback,
                          phcTxBusInit,
                          phcTx,
                          phcScheduleFrame,
                          phcTxFrame,
                          phcObjectDesc,
                          phcDeviceGroup,
                          phcDeviceChecksum,
                          phcClearQueue,
                          phcPassToken,
                          phcItemsInQueue,
                          phcVersion,
                          phcActiveTime,
                          ksCacheMaxFrameLength,
                          phcFastConnect,
                          phcBaudrate,
                          phcDeviceInformationClear,
                          ksWriteSize,
                          ksSetProtocol,
                          ksCacheMaskClear,
                          ksCacheRead,
                          ksCacheRequest,
                          ksCacheRequestClear,
                          ksCacheMask,
                          ksCacheWrite,
                          ksFlashAdd,
                          ksFlashRequest,
                          ksFlashRead,
                          ksRequest};
    table.ForEachExport([this](const char* name, auto& pointer) {
        // Blanks each export whose name is listed in Missing, so a test can imitate a library that
        // lacks it.
        if (Missing.count(QLatin1String(name)) != 0)
            pointer = nullptr;
    });
    return table;
}

QStringList TFakeBus::Calls() const {
    std::lock_guard lock(mutex_);
    // Returns a copy under the lock so the caller can iterate while a worker thread keeps
    // recording.
    return calls_;
}

QStringList TFakeBus::CallsNamed(const QString& name) const {
    QStringList named;
    for (const QString& call : Calls()) {
        // Compares only the first word, so "phcOnline" does not also match "phcOnlineByName"
        // lines.
        if (call.section(QLatin1Char(' '), 0, 0) == name)
            named << call;
    }
    return named;
}

void TFakeBus::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    tx_.clear();
    // The sent-frame records are cleared together with the calls, so all three records restart at
    // the same point.
    scheduled_.clear();
}

std::vector<TSentFrame> TFakeBus::TxFrames() const {
    std::lock_guard lock(mutex_);
    return tx_;
}

std::vector<TSentFrame> TFakeBus::ScheduledFrames() const {
    std::lock_guard lock(mutex_);
    return scheduled_;
}

void TFakeBus::Record(const QString& call) {
    {
        std::lock_guard lock(mutex_);
        calls_ << call;
    }
    // The hook runs after the lock is released, so it may read Calls() or trigger further exports
    // without locking the non-recursive mutex twice.
    if (OnCall)
        OnCall(call);
}

void TFakeBus::RecordTx(TSentFrame frame, bool scheduled) {
    std::lock_guard lock(mutex_);
    (scheduled ? scheduled_ : tx_).push_back(std::move(frame));
}

void TFakeBus::Frame(std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                     std::vector<std::uint8_t> data, const void* timestamp) {
    // The atomic is read once into a local so the null check and the call use the same pointer;
    // with no callback registered the frame is dropped.
    if (PhcRxCallback rx = Rx)
        rx(timestamp, da, sa, obj, static_cast<std::uint32_t>(data.size()), data.data(), 0x5A);
}

void TFakeBus::Event(std::uint32_t event, std::uint32_t value, const char* text) {
    if (PhcStatusCallback status = Status)
        status(value, event, text);
}

void TFakeBus::RunOnWorker(std::function<void()> work) {
    // Any previous worker is joined first; JoinWorker sets StopRequested, so it is cleared again
    // before the new work starts.
    JoinWorker();
    StopRequested = false;
    worker_ = std::thread(std::move(work));
}

void TFakeBus::JoinWorker() {
    // StopRequested is set even when no thread runs; the join is skipped from the worker itself,
    // which cannot join its own thread.
    StopRequested = true;
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

bool TFakeLibrarySource::Open(TBusExportTable& table, QString& file, QString& error) {
    // The file name is set and "open" recorded on both outcomes, so tests can see the attempt even
    // when loading fails.
    file = QStringLiteral("/opt/orvane/libbuslink.so");
    bus_.Record(QStringLiteral("open"));
    if (fail_) {
        error = QStringLiteral("libbuslink.so: cannot open shared object file");
        return false;
    }
    table = bus_.Table();
    return true;
}

}  // namespace orvane::testing
