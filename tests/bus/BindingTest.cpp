// The binding: which library file, loading and unloading, and the guarded wrappers.
#include "FakeBusLibrary.h"
#include "SessionFixture.h"
#include "bus/LibrarySelection.h"
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace orvane::testing {
namespace {

TEST(LibrarySelection, ServerIniChoosesTheFile) {
    // The trace expected for any server.ini that exists but yields no usable ID.
    const QString invalid =
        QStringLiteral("server.ini exists, but has invalid ID. Will use standard buslink.dll");
    struct {
        std::optional<QByteArray> serverIni;
        QString file;
        QString trace;
    } cases[] = {
        {std::nullopt, kBusLibraryFile, {}},
        {QByteArray("[Server]\r\nID=abcdefghijkl   \r\n"), kRelayIpLibraryFile, {}},
        {QByteArray("ID=\t abcdefghijkl\x01\r\n"), kRelayIpLibraryFile, {}},
        {QByteArray("ID=abcdefghijklm"), kRelayGprsLibraryFile, {}},
        {QByteArray("ID=short\nID=abcdefghijkl"), kBusLibraryFile, invalid},  // first ID= line
        {QByteArray("Name=x"), kBusLibraryFile, invalid},
        {QByteArray(), kBusLibraryFile, invalid},
    };
    // After trimming whitespace and control bytes, a 12-character ID selects the relay IP file and
    // a 13-character one the relay GPRS file. No file at all gives the standard file silently;
    // anything else gives the standard file with the invalid trace.
    for (const auto& c : cases) {
        const TLibraryChoice choice = ChooseBusLibrary(c.serverIni);
        EXPECT_EQ(choice.FileName, c.file) << c.serverIni.value_or("(none)").constData();
        EXPECT_EQ(choice.Trace, c.trace) << c.serverIni.value_or("(none)").constData();
    }
    // An empty folder has no server.ini, so it matches the nullopt case.
    QTemporaryDir folder;
    EXPECT_EQ(ChooseBusLibraryIn(folder.path()).FileName, kBusLibraryFile);
}

// The answers of some wrappers under every condition of the library and its export.
struct TWrapperCase {
    const char* name;
    std::function<QString(TBusLibrary&)> call;
    // The answer when the fake library is loaded and the export works.
    QString normal;
    // The answer when the library is not loaded or the export is missing.
    QString neutral;
    // The answer when the export throws.
    QString raised;
    QString raisedTrace;  // empty: "Function <name> raised exception"
};

std::vector<TWrapperCase> WrapperCases() {
    // Each lambda captures its own copy of this zeroed buffer, so no two cases share storage; the
    // read lambda is mutable so its copy can be written.
    std::uint8_t buffer[4] = {};
    return {
        {"phcItemsInQueue",
         [](TBusLibrary& l) { return QString::number(l.phcItemsInQueue()); },
         "3",
         "0",
         "0",
         {}},
        {"phcVersion",
         [](TBusLibrary& l) { return l.phcVersion(); },
         "DLL V2.5.02.00",
         "n/a",
         "error",
         {}},
        {"phcObjectDesc",
         [](TBusLibrary& l) { return l.phcObjectDesc(0x02); },
         "READ_RAM_ACK",
         "n/a",
         "Error",
         {}},
        {"phcOnline",
         [](TBusLibrary& l) { return QString::number(l.phcOnline(39)); },
         "1",
         "0",
         "0",
         {}},
        {"phcOffline",
         [](TBusLibrary& l) {
             l.phcOffline();
             return QString("done");
         },
         "done",
         "done",
         "done",
         {}},
        {"ksCacheRead",
         [buffer](TBusLibrary& l) mutable {
             return QString::number(l.ksCacheRead(0, 1, 0x80, 4, buffer));
         },
         "1", "0", "0", "ksCacheRead: exception catched"},
        {"ksCacheWrite",
         [buffer](TBusLibrary& l) {
             return QString::number(l.ksCacheWrite(0, 1, 0x80, 4, buffer));
         },
         "1", "0", "0", "ksCacheWrite: catched exception"},
    };
}

TEST(BusLibrary, WrappersGiveNeutralValuesAndTraces) {
    enum TCondition { NoLibrary, Missing, Throwing, Normal };
    for (const TWrapperCase& c : WrapperCases()) {
        // Every wrapper is tried under all four conditions, each time with a fresh fake bus and
        // library.
        for (const TCondition condition : {NoLibrary, Missing, Throwing, Normal}) {
            TTraceRecorder trace;
            TFakeBus bus;
            // Matches the normal value "3" expected from phcItemsInQueue.
            bus.ItemsInQueue = 3;
            if (condition == Missing)
                bus.Missing.insert(c.name);
            if (condition == Throwing)
                bus.Throwing.insert(c.name);
            // The second argument makes the fake source fail to load, which is the NoLibrary
            // condition.
            TBusLibrary library(std::make_unique<TFakeLibrarySource>(bus, condition == NoLibrary));
            library.Load();
            // Load's own trace is cleared so only the wrapper's lines are checked.
            trace.Clear();
            const QString value = c.call(library);
            const QString name = QLatin1String(c.name);
            SCOPED_TRACE(name + QStringLiteral(" condition %1").arg(condition));
            switch (condition) {
                // Without a loaded library the wrapper gives its neutral value and traces nothing;
                // a missing export also gives the neutral value but traces the function's name.
                case NoLibrary:
                    EXPECT_EQ(value, c.neutral);
                    EXPECT_TRUE(trace.Lines().isEmpty());
                    break;
                case Missing:
                    EXPECT_EQ(value, c.neutral);
                    EXPECT_EQ(trace.Lines(),
                              QStringList{"Function " + name + " not found in buslink.dll"});
                    break;
                case Throwing:
                    EXPECT_EQ(value, c.raised);
                    EXPECT_EQ(trace.Lines(),
                              QStringList{c.raisedTrace.isEmpty()
                                              ? "Function " + name + " raised exception"
                                              : c.raisedTrace});
                    break;
                case Normal:
                    EXPECT_EQ(value, c.normal);
                    EXPECT_TRUE(trace.Lines().isEmpty());
                    break;
            }
        }
    }
}

TEST(BusLibrary, CacheCallsRefuseANullBuffer) {
    TTraceRecorder trace;
    TFakeBus bus;
    TBusLibrary library(std::make_unique<TFakeLibrarySource>(bus));
    library.Load();
    trace.Clear();
    // Both calls return zero with a null buffer, and the empty call record shows ksCacheRead never
    // reached the library.
    EXPECT_EQ(library.ksCacheRead(0, 1, 0, 4, nullptr), 0u);
    EXPECT_EQ(library.ksCacheWrite(0, 1, 0, 4, nullptr), 0u);
    EXPECT_EQ(trace.Lines(),
              (QStringList{"ksCacheRead: param data is NULL", "ksCacheWrite: param data is NULL"}));
    EXPECT_TRUE(bus.CallsNamed("ksCacheRead").isEmpty());
}

// Records each non-modal message with its type; any modal or custom box fails the test.
class TRecordingBoxes : public TMessageBoxes {
public:
    void ShowMessage(const QString& text, int dlgType, int) override {
        Shown << text;
        Types << dlgType;
    }
    int ShowMessageModal(const QString& text, int, int) override {
        ADD_FAILURE() << "unexpected modal: " << text.toStdString();
        return mrBoxBusy;
    }
    int ShowMessageCustom(const QString& text, int t, int b, const QString&) override {
        return ShowMessageModal(text, t, b);
    }
    QStringList Shown;
    QList<int> Types;
};

TEST(BusLibrary, LoadFailureIsTracedAndSaidOnceWithFileAndReason) {
    TTraceRecorder trace;
    TRecordingBoxes boxes;
    // Installs the recorder and keeps the previous boxes, which are put back before the checks so
    // a failed assertion cannot leave the recorder installed.
    TMessageBoxes* previous = SetMessageBoxes(&boxes);
    TFakeBus bus;
    TBusLibrary library(std::make_unique<TFakeLibrarySource>(bus, true));
    // Both attempts fail and both trace, but the box appears only for the first.
    EXPECT_FALSE(library.Load());
    EXPECT_FALSE(library.Load());
    SetMessageBoxes(previous);
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(trace.Count("Fail load library libbuslink.so - skipped..."), 2);
    EXPECT_EQ(trace.Count("libbuslink.so: cannot open shared object file"), 2);
    ASSERT_EQ(boxes.Shown.size(), 1);
    // The box text is the message key, the full library path and the load error, one per line.
    EXPECT_EQ(boxes.Shown[0],
              "Msg_Library_Not_Loaded\n/opt/orvane/libbuslink.so\n"
              "libbuslink.so: cannot open shared object file");
    EXPECT_EQ(boxes.Types[0], mtError);
}

TEST(BusLibrary, LoadTracesAndUnloadStopsTheWorkerBeforeTheCodeGoes) {
    TTraceRecorder trace;
    TFakeBus bus;
    {
        TBusLibrary library(std::make_unique<TFakeLibrarySource>(bus));
        EXPECT_TRUE(library.Load());
        EXPECT_EQ(library.Table().ResolvedCount(), kBusExportCount);
        bus.ClearCalls();
    }
    EXPECT_EQ(trace.Lines(), QStringList{"Loaded library libbuslink.so"});
    // Teardown order: both callbacks unregistered with 0, then offline, and only then the library
    // closed.
    EXPECT_EQ(bus.Calls(), (QStringList{"phcRegisterRxCallback 0", "phcRegisterStatusCallback 0",
                                        "phcOffline", "close"}));
}

}  // namespace
}  // namespace orvane::testing
