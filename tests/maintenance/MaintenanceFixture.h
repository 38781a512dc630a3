// The parameter-set engines on a scripted EEPROM: files in a temporary folder, device 1
// confirmed with a few EEPROM symbols, message boxes scripted, time virtual.
#pragma once

#include "ScriptedEeprom.h"
#include "SessionFixture.h"  // texts in test messages
#include "devices/DeviceTestHost.h"
#include "maintenance/OperationPacing.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace orvane::test {

inline constexpr int kBus = 1;

inline QByteArray Pattern(int size, int seed = 0) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

struct TEngineFixture {
    explicit TEngineFixture(QByteArray device, int ovE2Size = 256)
        : eeprom(std::move(device)), waiter(clock), pacing(clock, waiter) {
        // The device works while an engine waits.
        waiter.Each = [this] {
            eeprom.Tick(clock.MonotonicMs());
            if (OnWait)
                OnWait();
        };
        TDeviceRecord& record = devices[kBus];
        record.DeviceName = QStringLiteral("Boiler");
        record.ListFile = QStringLiteral("C:\\lists\\boiler.lst");
        record.ChecksumChecked = true;
        record.DeviceCheckedChecksum = 0x5E1A3C4D;
        record.OV_E2Size = ovE2Size;
        record.E2PromList = {QStringLiteral("P_A=16"), QStringLiteral("P_A_END=17"),
                             QStringLiteral("H_COUNT=32"), QStringLiteral("H_COUNT_END=35")};
    }
    QString WriteFile(const QByteArray& bytes, const QString& name = QStringLiteral("set.bin")) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Calls `action` on the first wait after `line` was logged.
    void AtNextWaitAfter(const QString& line, std::function<void()> action) {
        progress.OnLine = [this, line, action](const QString& logged) {
            if (logged == line)
                armed_ = action;
        };
        OnWait = [this] {
            if (armed_)
                std::exchange(armed_, nullptr)();
        };
    }

    QTemporaryDir dir;
    TManualClock clock;
    TScriptedEeprom eeprom;
    testing::TVirtualWaiter waiter;
    std::function<void()> OnWait;  // what else happens while an engine waits
    TOperationPacing pacing;
    TRecordedOperationProgress progress;
    TRecordingMaintenanceHost host;
    TDeviceTable devices;
    TScriptedMessageBoxes boxes;

private:
    std::function<void()> armed_;
};

}  // namespace orvane::test
