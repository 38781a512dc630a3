// Clipboard bytes from any program: decoding, reading every line, planning and creating
// the paste on a screen that holds one watch, then deleting what was pasted. Nothing may
// crash, and a refused payload creates nothing.
#include "editing/Clipboard.h"
#include "editing/Paste.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace orvane;

class TQuietUndo : public TUndoSink {
public:
    void AddUndoRecord(int, const QString&, TWatchModel&, const QString&, const TSetData&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto payload = DecodeClipboardPayload(bytes);
    if (!payload)
        return 0;
    TWatchList active, passive;
    TValueDescriptionLists shared;
    auto list = std::make_shared<TValueDescriptionList>();
    list->ValueList = {QStringLiteral("0=Off")};
    shared.UpdateGeneralValueDescriptionList(3, list);
    TQuietUndo undo;
    TElementHost host;
    TWatchElements elements(active, passive, shared, undo, host);
    TSetData onScreen;
    onScreen.Reference = QStringLiteral("TEMP");
    onScreen.WatchID = 1;
    elements.CreateObject(onScreen, -1);

    const qsizetype before = active.size() + passive.size();
    const TPastePlacement placement{static_cast<int>(size % 7) - 1, size % 2 == 0, size % 3 == 0,
                                    QPoint(static_cast<int>(size), 5)};
    const auto plan = PlanPaste(*payload, {shared, active, {}}, placement, elements.GenerateWatchID());
    if (!plan) {
        if (active.size() + passive.size() != before)
            std::abort();
        return 0;
    }
    const TPasteResult result = CreatePastedWatches(*plan, elements, 0);
    DeleteSelectedObjects(result.Created, elements, 1);
    if (active.size() + passive.size() != before)
        std::abort();
    return 0;
}
