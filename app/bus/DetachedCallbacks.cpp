/*
 * Sets up the callback handler outside a session. When no library source is given, it puts in a
 * source whose Open always fails.
 */
#include "bus/DetachedCallbacks.h"

namespace orvane {

namespace {

class TNoLibrarySource : public TBusLibrarySource {
public:
    bool Open(TBusExportTable&, QString& file, QString& error) override {
        file = QStringLiteral("none");
        error = QStringLiteral("no library");
        return false;
    }
    void Close() override {}
};

std::unique_ptr<TBusLibrarySource> SourceOrNone(std::unique_ptr<TBusLibrarySource> library) {
    // A null source is replaced by the failing one, so Library always holds a source.
    return library ? std::move(library) : std::make_unique<TNoLibrarySource>();
}

}  // namespace

TDetachedCallbacks::TDetachedCallbacks(std::unique_ptr<TBusLibrarySource> library,
                                       const TClock& clock)
    : hasLibrary_(library != nullptr),
      Library(SourceOrNone(std::move(library))),
      Comm(Library, State, *this),
      Handler(Comm, State, Library, Queue, clock) {
    // hasLibrary_ remembers whether a real source came in, because Library only ever sees a
    // non-null source. Only a real source gets a load attempt.
    if (hasLibrary_)
        Library.Load();
    // Comm's constructor already ran Create, but that was before the load. Running it again lets
    // the protocol follow whether the library is now loaded.
    Comm.Create();
    Handler.BeginConnection();
}

}  // namespace orvane
