// Arbitrary bytes from a PC into a bus with a master and a slave controller, or into the
// point-to-point device, in pieces separated by arbitrary pauses. Nothing may crash, hang
// or read out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include "bus.h"

using namespace orvane::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool pointToPoint = input.ConsumeBool();
    Bus bus({1200, pointToPoint ? 1 : 2});
    if (pointToPoint) {
        bus.addPointToPointDevice(ControllerConfig{});
    }
    ControllerConfig master;
    master.address = input.ConsumeIntegralInRange<std::uint8_t>(0, 15);
    master.lockMode = input.ConsumeBool();
    master.writeLimit[0] = input.ConsumeIntegralInRange<std::uint16_t>(0, 64);
    master.errorLog = {1, 0x8000, 0x1000, 16};
    ControllerConfig slave;
    slave.address = 0x64;
    slave.autoMirror = input.ConsumeBool();
    slave.sizes.ram = input.ConsumeIntegralInRange<std::size_t>(0, 4096);
    slave.layout = VariableLayout::numbered(input.ConsumeIntegralInRange<unsigned>(0, 15));
    slave.eepromWritePerByte = millis(input.ConsumeIntegralInRange<int>(0, 20));
    slave.readOnlyEeprom = {{input.ConsumeIntegral<std::uint16_t>(), 8, ""}};
    slave.runCounterPeriod = millis(input.ConsumeIntegralInRange<int>(0, 2000));
    slave.otherFirmware = {{0x12345678, VariableLayout::numbered(9)}};
    if (!pointToPoint) {
        bus.addController(master);
        bus.addController(slave);
    }
    PcPort& pc = bus.addPcPort(input.ConsumeBool());
    while (input.remaining_bytes() > 0) {
        const std::string piece = input.ConsumeRandomLengthString(300);
        pc.fromPc(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
        bus.runFor(millis(input.ConsumeIntegralInRange<int>(0, 3000)));
        pc.takeForPc();
    }
    bus.runFor(millis(1000));
    return 0;
}
