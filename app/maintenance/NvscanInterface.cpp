/*
 * Opens the parser library with dlopen and resolves four exports with dlsym. Each wrapper calls
 * its export only when the symbol was resolved and any path argument passes LibraryPath; otherwise
 * it returns 0. load unloads first, so function pointers from an earlier handle never outlive it.
 */
#include "maintenance/NvscanInterface.h"

#include "platform/DebugTrace.h"

#include <dlfcn.h>

#include <QByteArray>
#include <QDir>
#include <optional>

namespace orvane {

namespace {

template <typename TFunction>
TFunction Resolve(void* handle, const char* name) {
    // A missing export is traced and comes back as nullptr, which every wrapper checks before
    // calling.
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr)
        DebugTrace(QStringLiteral("Function %1 not found in %2")
                       .arg(QLatin1String(name), QLatin1String(TNvscanInterface::kLibraryName)));
    return reinterpret_cast<TFunction>(symbol);
}

std::optional<QByteArray> LibraryPath(const QString& path) {
    QByteArray bytes = path.toUtf8();
    // The library receives a C string, so an embedded NUL would cut the path short, and anything
    // over kMaxPathBytes is refused. A 2049-byte UTF-8 path, for example, yields nullopt and the
    // wrapper returns 0.
    if (bytes.size() > TNvscanInterface::kMaxPathBytes || bytes.contains('\0')) {
        DebugTrace(QStringLiteral("nvscan: path refused (%1 bytes): %2").arg(bytes.size()).arg(path));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

bool TNvscanInterface::load(const QString& folder) {
    unload();
    const QString file = QDir(folder).absoluteFilePath(QString::fromLatin1(kLibraryName));
    // RTLD_NOW resolves all of the library's symbols while loading, so an unresolved dependency
    // fails here rather than on a later call. RTLD_LOCAL keeps its symbols out of the global
    // scope.
    handle_ = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        // dlerror can return null, and then the file path itself is kept as the error text.
        loadError_ = reason != nullptr ? QString::fromLocal8Bit(reason) : file;
        DebugTrace(QStringLiteral("Fail load library %1 - %2").arg(file, loadError_));
        return false;
    }
    loadError_.clear();
    DebugTrace(QStringLiteral("Loaded library %1").arg(file));
    createCSVFile_ = Resolve<NvscanCreateCSVFileFn>(handle_, "CreateCSVFile");
    closeCSVFile_ = Resolve<NvscanCloseCSVFileFn>(handle_, "CloseCSVFile");
    addEntry_ = Resolve<NvscanAddEntryFn>(handle_, "AddEntry");
    setUsingListFile_ = Resolve<NvscanSetUsingListFileFn>(handle_, "SetUsingListFile");
    return true;
}

void TNvscanInterface::unload() {
    // The pointers are cleared before dlclose, so none is left pointing into an unmapped library.
    createCSVFile_ = nullptr;
    closeCSVFile_ = nullptr;
    addEntry_ = nullptr;
    setUsingListFile_ = nullptr;
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
}

int TNvscanInterface::CreateCSVFile(const QString& path) {
    const std::optional<QByteArray> bytes = LibraryPath(path);
    return createCSVFile_ != nullptr && bytes ? createCSVFile_(bytes->constData()) : 0;
}

int TNvscanInterface::CloseCSVFile() { return closeCSVFile_ != nullptr ? closeCSVFile_() : 0; }

int TNvscanInterface::AddEntry(const std::uint8_t* record, unsigned length, unsigned entrySize) {
    return addEntry_ != nullptr ? addEntry_(record, length, entrySize) : 0;
}

int TNvscanInterface::SetUsingListFile(const QString& path) {
    const std::optional<QByteArray> bytes = LibraryPath(path);
    return setUsingListFile_ != nullptr && bytes ? setUsingListFile_(bytes->constData()) : 0;
}

}  // namespace orvane
