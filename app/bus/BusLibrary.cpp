/*
 * Loads the bus library at run time and wraps each of its exports in a member function that cannot
 * fail outward. TDynamicBusLibrarySource picks the file name with ChooseBusLibraryIn, opens it
 * with dlopen and fills the export table by dlsym. TBusLibrary keeps the table and a loaded flag.
 * Every wrapper goes through Export and Call or CallVoid: with no library or no export it returns
 * a neutral value, and an exception from the export is traced and turned into a chosen result.
 * Unload deregisters the callbacks and takes the library offline before the shared object is
 * closed.
 */
#include "bus/BusLibrary.h"

#include "bus/LibrarySelection.h"
#include "lang/LanguageText.h"
#include "platform/DebugTrace.h"
#include "platform/MessageBoxes.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <type_traits>

namespace orvane {

namespace {

// Stands for "the call raised" among the text results.
const char kRaisedText[] = "";

// The raised case is recognised by the address of kRaisedText, not by its contents. A missing
// function gives "n/a", an exception gives the caller's word such as "Error", and any other text
// is converted from Latin-1.
QString TextResult(const char* result, const QString& raised) {
    if (result == kRaisedText)
        return raised;
    return result != nullptr ? QString::fromLatin1(result) : QStringLiteral("n/a");
}

}  // namespace

TDynamicBusLibrarySource::TDynamicBusLibrarySource(QString libraryDir, QString dataDir)
    : libraryDir_(std::move(libraryDir)), dataDir_(std::move(dataDir)) {}

TDynamicBusLibrarySource::~TDynamicBusLibrarySource() {
    Close();
}

// file is set before dlopen, so Load can name the file in its message even when opening fails.
bool TDynamicBusLibrarySource::Open(TBusExportTable& table, QString& file, QString& error) {
    const TLibraryChoice choice = ChooseBusLibraryIn(dataDir_);
    if (!choice.Trace.isEmpty())
        DebugTrace(choice.Trace);
    file = QDir(libraryDir_).absoluteFilePath(choice.FileName);
    // RTLD_NOW resolves all of the library's own imports at load time, so a missing dependency
    // fails here and not at a later call. RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    handle_ = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown");
        return false;
    }
    // The pointer comes in by reference, so each assignment writes into the table. dlsym gives
    // null for an absent name, which leaves that export empty.
    table.ForEachExport([this](const char* name, auto& pointer) {
        pointer =
            reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(::dlsym(handle_, name));
    });
    return true;
}

// Resetting the handle makes a second Close, such as the one in the destructor, do nothing.
void TDynamicBusLibrarySource::Close() {
    if (handle_ != nullptr)
        ::dlclose(handle_);
    handle_ = nullptr;
}

TBusLibrary::TBusLibrary(std::unique_ptr<TBusLibrarySource> source) : source_(std::move(source)) {}

TBusLibrary::~TBusLibrary() {
    Unload();
}

bool TBusLibrary::Load() {
    // Unloading first means a reload deregisters the callbacks and closes the previous handle
    // before opening again.
    Unload();
    QString error;
    loaded_ = source_->Open(table_, file_, error);
    const QString name = QFileInfo(file_).fileName();
    if (loaded_) {
        DebugTrace(QStringLiteral("Loaded library ") + name);
        return true;
    }
    // After a failure no pointer may stay set, because Export checks only loaded_ and the field.
    table_ = TBusExportTable{};
    DebugTrace(QStringLiteral("Fail load library ") + name + QStringLiteral(" - skipped..."));
    DebugTrace(error);
    // The message box appears at most once per TBusLibrary; later failures are only traced.
    if (!failureShown_) {
        failureShown_ = true;
        MessageBoxes().ShowMessage(GetLanguageText(QStringLiteral("Msg_Library_Not_Loaded")) +
                                       QLatin1Char('\n') + file_ + QLatin1Char('\n') + error,
                                   mtError, mbOK);
    }
    return false;
}

void TBusLibrary::Unload() {
    if (!loaded_)
        return;
    // These calls must come while loaded_ is still true, because Export returns null once it is
    // false. The table is emptied before Close, so no pointer into the closed library remains.
    phcRegisterRxCallback(nullptr);
    phcRegisterStatusCallback(nullptr);
    phcOffline();
    table_ = TBusExportTable{};
    loaded_ = false;
    source_->Close();
}

// When nothing is loaded it returns null without a trace. When the library is loaded but lacks the
// export, it traces the name each time it is called.
template <typename Pointer>
Pointer TBusLibrary::Export(const char* name, Pointer TBusExportTable::*field) const {
    if (!loaded_)
        return nullptr;
    const Pointer function = table_.*field;
    if (function == nullptr)
        DebugTrace(QStringLiteral("Function %1 not found in buslink.dll").arg(QLatin1String(name)));
    return function;
}

void TBusLibrary::TraceRaised(const char* name, const char* trace) {
    DebugTrace(trace != nullptr
                   ? QString::fromLatin1(trace)
                   : QStringLiteral("Function %1 raised exception").arg(QLatin1String(name)));
}

// neutral is returned when the export is absent, raised when it throws. raisedTrace replaces the
// default trace text when it is not null.
template <typename Pointer, typename Result, typename... Args>
Result TBusLibrary::Call(const char* name, Pointer TBusExportTable::*field, Result neutral,
                         Result raised, const char* raisedTrace, Args... args) {
    const Pointer function = Export(name, field);
    if (function == nullptr)
        return neutral;
    try {
        return function(args...);
    } catch (...) {
        TraceRaised(name, raisedTrace);
        return raised;
    }
}

template <typename Pointer, typename... Args>
void TBusLibrary::CallVoid(const char* name, Pointer TBusExportTable::*field, Args... args) {
    const Pointer function = Export(name, field);
    if (function == nullptr)
        return;
    try {
        function(args...);
    } catch (...) {
        TraceRaised(name, nullptr);
    }
}

// #name turns the field name into the traced export name. __VA_OPT__ drops the comma for exports
// without arguments, and the macro passes neutral as the raised result too.
#define ORVANE_CALL(name, neutral, ...) \
    Call(#name, &TBusExportTable::name, neutral, neutral, nullptr __VA_OPT__(, ) __VA_ARGS__)
#define ORVANE_CALL_VOID(name, ...) \
    CallVoid(#name, &TBusExportTable::name __VA_OPT__(, ) __VA_ARGS__)

std::uint32_t TBusLibrary::phcStatistics(PhcStatistics* record) {
    return ORVANE_CALL(phcStatistics, 0u, record);
}
std::uint32_t TBusLibrary::phcStatisticsClear() {
    return ORVANE_CALL(phcStatisticsClear, 0u);
}
void TBusLibrary::phcConnectTxToRx(std::uint32_t flag) {
    ORVANE_CALL_VOID(phcConnectTxToRx, flag);
}
std::uint32_t TBusLibrary::phcPortAvailable(std::uint32_t index, char* text) {
    return ORVANE_CALL(phcPortAvailable, 0u, index, text);
}
void TBusLibrary::phcAddress(std::uint32_t address) {
    ORVANE_CALL_VOID(phcAddress, address);
}
std::uintptr_t TBusLibrary::phcOnlineByName(const char* name) {
    return ORVANE_CALL(phcOnlineByName, std::uintptr_t{0}, name);
}
std::uintptr_t TBusLibrary::phcOnline(std::uint32_t index) {
    return ORVANE_CALL(phcOnline, std::uintptr_t{0}, index);
}
void TBusLibrary::phcOffline() {
    ORVANE_CALL_VOID(phcOffline);
}
void TBusLibrary::phcRegisterRxCallback(PhcRxCallback function) {
    ORVANE_CALL_VOID(phcRegisterRxCallback, function);
}
void TBusLibrary::phcRegisterStatusCallback(PhcStatusCallback function) {
    ORVANE_CALL_VOID(phcRegisterStatusCallback, function);
}
void TBusLibrary::phcTxBusInit() {
    ORVANE_CALL_VOID(phcTxBusInit);
}
void TBusLibrary::phcTx(std::uint32_t reserved) {
    ORVANE_CALL_VOID(phcTx, reserved);
}
std::uint32_t TBusLibrary::phcScheduleFrame(std::uint32_t reserved, std::uint32_t priority,
                                            std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                                            std::uint32_t length, const std::uint8_t* data) {
    return ORVANE_CALL(phcScheduleFrame, 0u, reserved, priority, da, sa, obj, length, data);
}
std::uint32_t TBusLibrary::phcTxFrame(std::uint32_t reserved1, std::uint32_t reserved2,
                                      std::uint32_t da, std::uint32_t sa, std::uint32_t obj,
                                      std::uint32_t length, const std::uint8_t* data) {
    return ORVANE_CALL(phcTxFrame, 0u, reserved1, reserved2, da, sa, obj, length, data);
}
QString TBusLibrary::phcObjectDesc(std::uint32_t code) {
    const char* none = nullptr;
    // Call is used directly so an exception returns the kRaisedText address. The cast makes both
    // results const char*, which keeps the Result deduction unambiguous.
    return TextResult(Call("phcObjectDesc", &TBusExportTable::phcObjectDesc, none,
                           static_cast<const char*>(kRaisedText), nullptr, code),
                      QStringLiteral("Error"));
}
std::uint32_t TBusLibrary::phcDeviceGroup(std::uint32_t address) {
    return ORVANE_CALL(phcDeviceGroup, 0u, address);
}
std::uint32_t TBusLibrary::phcDeviceChecksum(std::uint32_t address) {
    return ORVANE_CALL(phcDeviceChecksum, 0u, address);
}
void TBusLibrary::phcClearQueue() {
    ORVANE_CALL_VOID(phcClearQueue);
}
void TBusLibrary::phcPassToken() {
    ORVANE_CALL_VOID(phcPassToken);
}
std::uint32_t TBusLibrary::phcItemsInQueue() {
    return ORVANE_CALL(phcItemsInQueue, 0u);
}
QString TBusLibrary::phcVersion() {
    const char* none = nullptr;
    return TextResult(Call("phcVersion", &TBusExportTable::phcVersion, none,
                           static_cast<const char*>(kRaisedText), nullptr),
                      QStringLiteral("error"));
}
void TBusLibrary::phcActiveTime(std::uint32_t units) {
    ORVANE_CALL_VOID(phcActiveTime, units);
}
std::uint32_t TBusLibrary::ksCacheMaxFrameLength(std::uint32_t length) {
    return ORVANE_CALL(ksCacheMaxFrameLength, 0u, length);
}
void TBusLibrary::phcFastConnect(std::uint32_t flag) {
    ORVANE_CALL_VOID(phcFastConnect, flag);
}
void TBusLibrary::phcBaudrate(std::uint32_t baud) {
    ORVANE_CALL_VOID(phcBaudrate, baud);
}
void TBusLibrary::phcDeviceInformationClear(std::uint32_t address) {
    ORVANE_CALL_VOID(phcDeviceInformationClear, address);
}
void TBusLibrary::ksWriteSize(std::uint32_t type, std::uint32_t device, std::uint32_t size) {
    ORVANE_CALL_VOID(ksWriteSize, type, device, size);
}
std::uint32_t TBusLibrary::ksSetProtocol(std::uint32_t protocol) {
    return ORVANE_CALL(ksSetProtocol, 0u, protocol);
}
std::uint32_t TBusLibrary::ksCacheMaskClear() {
    return ORVANE_CALL(ksCacheMaskClear, 0u);
}
std::uint32_t TBusLibrary::ksCacheRead(std::uint32_t type, std::uint32_t device,
                                       std::uint32_t address, std::uint32_t length,
                                       std::uint8_t* buffer) {
    // The null check applies only while loaded. Without a library, Call returns 0 without any
    // trace.
    if (loaded_ && buffer == nullptr) {
        DebugTrace(QStringLiteral("ksCacheRead: param data is NULL"));
        return 0;
    }
    return Call("ksCacheRead", &TBusExportTable::ksCacheRead, 0u, 0u,
                "ksCacheRead: exception catched", type, device, address, length, buffer);
}
std::uint32_t TBusLibrary::ksCacheRequest(std::uint32_t type, std::uint32_t device,
                                          std::uint32_t address, std::uint32_t length) {
    return ORVANE_CALL(ksCacheRequest, 0u, type, device, address, length);
}
std::uint32_t TBusLibrary::ksCacheRequestClear() {
    return ORVANE_CALL(ksCacheRequestClear, 0u);
}
std::uint32_t TBusLibrary::ksRequest(std::uint32_t type, std::uint32_t device,
                                     std::uint32_t address, std::uint32_t length) {
    return ORVANE_CALL(ksRequest, 0u, type, device, address, length);
}
std::uint8_t* TBusLibrary::ksCacheMask(std::uint32_t type, std::uint32_t device,
                                       std::uint32_t address, std::uint32_t length) {
    // A typed null is needed so Result is deduced as std::uint8_t* and not std::nullptr_t.
    std::uint8_t* none = nullptr;
    return ORVANE_CALL(ksCacheMask, none, type, device, address, length);
}
std::uint32_t TBusLibrary::ksCacheWrite(std::uint32_t type, std::uint32_t device,
                                        std::uint32_t address, std::uint32_t length,
                                        const std::uint8_t* data) {
    if (loaded_ && data == nullptr) {
        DebugTrace(QStringLiteral("ksCacheWrite: param data is NULL"));
        return 0;
    }
    return Call("ksCacheWrite", &TBusExportTable::ksCacheWrite, 0u, 0u,
                "ksCacheWrite: catched exception", type, device, address, length, data);
}
void TBusLibrary::ksFlashAdd(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                             const std::uint8_t* data) {
    ORVANE_CALL_VOID(ksFlashAdd, device, address, length, data);
}
std::uint32_t TBusLibrary::ksFlashRequest(std::uint32_t device, std::uint32_t address,
                                          std::uint32_t length, std::uint32_t chunk) {
    return ORVANE_CALL(ksFlashRequest, 0u, device, address, length, chunk);
}
std::uint32_t TBusLibrary::ksFlashRead(std::uint32_t device, std::uint32_t address,
                                       std::uint32_t length, std::uint8_t* buffer) {
    return ORVANE_CALL(ksFlashRead, 0u, device, address, length, buffer);
}

#undef ORVANE_CALL
#undef ORVANE_CALL_VOID

// Clears all 256 addresses. The counter is 32-bit so that the bound of 255 can be passed; an 8-bit
// counter would wrap to 0 and the loop would never end.
void TBusLibrary::ClearAllDeviceInformation() {
    for (std::uint32_t address = 0; address <= 255; ++address) phcDeviceInformationClear(address);
}

}  // namespace orvane
