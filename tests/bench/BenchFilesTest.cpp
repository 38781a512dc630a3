// The project and the bus written for the memory bench agree: every watch of the project
// finds its name in the list file the simulator writes for the bus's controller, at the
// address the in-memory benchmarks use, inside that controller's memory.
// The simulator's headers come before Qt's, whose "slots" keyword they use as a name.
#include "list_file.h"
#include "scenario.h"

#include "BenchFiles.h"
#include "BenchScreen.h"

#include "devices/ListFileParser.h"
#include "devices/SymbolLookup.h"
#include "project/StandaloneProjectHost.h"
#include "project/XMLProject.h"
#include "watches/WatchLocation.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::bench {
namespace {

struct TWrittenFiles {
    TWrittenFiles() {
        EXPECT_TRUE(WriteBenchFiles(dir.path(), 115200));
        host.User = 4;
        EXPECT_TRUE(TXMLProject(host).XMLReadProject(dir.filePath(QString::fromLatin1(kBenchProjectFile))));
        bus = sim::loadScenarioFile(dir.filePath(QString::fromLatin1(kBenchBusFile)).toStdString());
    }
    QTemporaryDir dir;
    TStandaloneProjectHost host;
    sim::Scenario bus;
};

TEST(BenchFiles, EveryWatchResolvesOnTheBusController) {
    TWrittenFiles files;
    ASSERT_EQ(files.bus.stations.size(), 1u);
    const sim::StationSetup& station = files.bus.stations[0];
    EXPECT_EQ(files.bus.line.baud, 115200);
    const int busAddress = station.config.address;
    const TDeviceRecord& device = files.host.Devices[busAddress];
    EXPECT_EQ(device.DeviceName.toStdString(), station.config.name);
    EXPECT_EQ(device.ListFile.toStdString(), sim::listFileName(station.config.checksum));

    TDeviceTable devices;
    const std::string list = sim::listFileText(station);
    ParseListFileBytes(QByteArrayView(list.data(), static_cast<qsizetype>(list.size())),
                       TTextEncoding::Windows1252, devices[busAddress]);
    ASSERT_EQ(files.host.Active.size(), kBenchWatches);
    for (const TWatchModel* watch : files.host.Active) {
        TSetData record = watch->DataRecord;
        const std::string name = record.Reference.toStdString();
        const int memory = GetWatchLocation(record, TSessionAddressing{}).MemoryType;
        ASSERT_EQ(GetAddressFromListFile(devices, record.Reference, busAddress, memory, record.Address),
                  TSymbolLookup::Found)
            << name;
        EXPECT_EQ(record.Address, MakeWatch(record.WatchID - 1)->DataRecord.Address) << name;
        // Where it reads (a flag's byte) lies inside the controller's memory.
        const TWatchLocation read = GetWatchLocation(record, TSessionAddressing{});
        const std::size_t size =
            memory == kMemoryEeprom ? station.config.sizes.eeprom : station.config.sizes.ram;
        EXPECT_LE(read.Address + static_cast<std::size_t>(std::max(read.Length, 1)), size) << name;
    }
}

}  // namespace
}  // namespace orvane::bench
