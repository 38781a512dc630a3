// The binding of the bus library: loading and unloading it, and one guarded wrapper per
// export. A wrapper never fails: without a library it returns its neutral value (0,
// false, "n/a"); without the export it writes "Function <name> not found in buslink.dll"
// to the debug trace; an exception from the call is caught and traced as "Function
// <name> raised exception". The wrappers take the exports' parameters in the same order.
//
// Threads: Load and Unload run on the GUI thread while no connection runs (the session
// takes care of that). The wrappers may be called from any thread, the library guards its
// own data; phcTxFrame is meant for the receive callback on the worker.
#pragma once

#include "bus/BusExportTable.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace orvane {

// Where the export table comes from: the shared library, or a fake in tests.
class TBusLibrarySource {
public:
    virtual ~TBusLibrarySource() = default;
    // Opens the library and fills the table. `file` names what was opened (also on
    // failure); on failure `error` says why and the table stays empty.
    virtual bool Open(TBusExportTable& table, QString& file, QString& error) = 0;
    virtual void Close() = 0;
};

// The shared library in `libraryDir` (the program's own folder), the file chosen by
// "server.ini" in `dataDir`; opened by absolute path, the loader's reason on failure.
class TDynamicBusLibrarySource : public TBusLibrarySource {
public:
    TDynamicBusLibrarySource(QString libraryDir, QString dataDir);
    ~TDynamicBusLibrarySource() override;
    bool Open(TBusExportTable& table, QString& file, QString& error) override;
    void Close() override;

private:
    QString libraryDir_;
    QString dataDir_;
    void* handle_ = nullptr;
};

class TBusLibrary {
public:
    explicit TBusLibrary(std::unique_ptr<TBusLibrarySource> source);
    ~TBusLibrary();
    TBusLibrary(const TBusLibrary&) = delete;
    TBusLibrary& operator=(const TBusLibrary&) = delete;

    // Clears every pointer and loads the library. Traces "Loaded library <file>" or "Fail
    // load library <file> - skipped..." and the reason; the first failure is also said to
    // the user, non-modally ("Msg_Library_Not_Loaded", the file and the reason).
    bool Load();
    // Switches both callbacks off, stops the connection (its worker is joined), clears
    // every pointer and frees the library. Nothing when none is loaded.
    void Unload();
    bool Loaded() const { return loaded_; }
    const QString& FileName() const { return file_; }
    // The pointers in force (tests compare and count them).
    const TBusExportTable& Table() const { return table_; }

    std::uint32_t phcStatistics(PhcStatistics* record);
    std::uint32_t phcStatisticsClear();
    void phcConnectTxToRx(std::uint32_t flag);
    std::uint32_t phcPortAvailable(std::uint32_t index, char* text);
    void phcAddress(std::uint32_t address);
    std::uintptr_t phcOnlineByName(const char* name);
    std::uintptr_t phcOnline(std::uint32_t index);
    void phcOffline();
    void phcRegisterRxCallback(PhcRxCallback function);
    void phcRegisterStatusCallback(PhcStatusCallback function);
    void phcTxBusInit();
    void phcTx(std::uint32_t reserved);
    std::uint32_t phcScheduleFrame(std::uint32_t reserved, std::uint32_t priority, std::uint32_t da,
                                   std::uint32_t sa, std::uint32_t obj, std::uint32_t length,
                                   const std::uint8_t* data);
    std::uint32_t phcTxFrame(std::uint32_t reserved1, std::uint32_t reserved2, std::uint32_t da,
                             std::uint32_t sa, std::uint32_t obj, std::uint32_t length,
                             const std::uint8_t* data);
    // "n/a" without library or export, "Error" when the call raised.
    QString phcObjectDesc(std::uint32_t code);
    std::uint32_t phcDeviceGroup(std::uint32_t address);
    std::uint32_t phcDeviceChecksum(std::uint32_t address);
    void phcClearQueue();
    void phcPassToken();
    std::uint32_t phcItemsInQueue();
    // "n/a" without library or export, "error" when the call raised.
    QString phcVersion();
    void phcActiveTime(std::uint32_t units);
    std::uint32_t ksCacheMaxFrameLength(std::uint32_t length);
    void phcFastConnect(std::uint32_t flag);
    void phcBaudrate(std::uint32_t baud);
    void phcDeviceInformationClear(std::uint32_t address);
    void ksWriteSize(std::uint32_t type, std::uint32_t device, std::uint32_t size);
    std::uint32_t ksSetProtocol(std::uint32_t protocol);
    std::uint32_t ksCacheMaskClear();
    // The cache calls refuse a null buffer ("ksCacheRead: param data is NULL",
    // "ksCacheWrite: param data is NULL") and trace an exception as "ksCacheRead: exception
    // catched" and "ksCacheWrite: catched exception". The program reads and writes through
    // TCacheAccess, which adds the pseudo device and the automatic cache clear.
    std::uint32_t ksCacheRead(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                              std::uint32_t length, std::uint8_t* buffer);
    std::uint32_t ksCacheRequest(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                                 std::uint32_t length);
    std::uint32_t ksCacheRequestClear();
    // Queues one read of the range (behind the frames already queued).
    std::uint32_t ksRequest(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                            std::uint32_t length);
    std::uint8_t* ksCacheMask(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                              std::uint32_t length);
    std::uint32_t ksCacheWrite(std::uint32_t type, std::uint32_t device, std::uint32_t address,
                               std::uint32_t length, const std::uint8_t* data);
    void ksFlashAdd(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                    const std::uint8_t* data);
    std::uint32_t ksFlashRequest(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                                 std::uint32_t chunk);
    std::uint32_t ksFlashRead(std::uint32_t device, std::uint32_t address, std::uint32_t length,
                              std::uint8_t* buffer);

    // phcDeviceInformationClear for every bus address 0-255.
    void ClearAllDeviceInformation();

private:
    // The export's pointer; null without library, traced when the export is missing.
    template <typename Pointer>
    Pointer Export(const char* name, Pointer TBusExportTable::*field) const;
    // "Function <name> raised exception", or the export's own text.
    static void TraceRaised(const char* name, const char* trace);
    template <typename Pointer, typename Result, typename... Args>
    Result Call(const char* name, Pointer TBusExportTable::*field, Result neutral, Result raised,
                const char* raisedTrace, Args... args);
    template <typename Pointer, typename... Args>
    void CallVoid(const char* name, Pointer TBusExportTable::*field, Args... args);

    std::unique_ptr<TBusLibrarySource> source_;
    TBusExportTable table_;
    QString file_;
    bool loaded_ = false;
    bool failureShown_ = false;
};

}  // namespace orvane
