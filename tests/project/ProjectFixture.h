// A project with every watch type and every settings section, built in memory.
#pragma once

#include "project/StandaloneProjectHost.h"
#include "watches/WatchTypes.h"

namespace orvane::test {

// The fifteen types FillSampleProject creates one watch each for, in creation order.
inline const QStringList kAllWatchTypes{
    WatchType::RamValue,   WatchType::E2promValue,        WatchType::Flag,
    WatchType::StaticText, WatchType::TextBox,            WatchType::Shape,
    WatchType::RamButton,  WatchType::E2promButton,       WatchType::FlagButton,
    WatchType::ClearHistoryButton, WatchType::Image,      WatchType::Gauge,
    WatchType::ValueImage, WatchType::RomChecksum,        WatchType::ReadErrorLogButton};

// One watch per type with fields set away from their defaults, a shared and an own value
// description list, two devices, a matrix entry, chart, log and history settings.
inline void FillSampleProject(TStandaloneProjectHost& host) {
    auto shared = std::make_shared<TValueDescriptionList>();
    shared->Description = QStringLiteral("Burner states");
    shared->ValueList = QStringList{"0=Off", "1=Ignition, pre-purge", "<0=Error"};
    shared->ColorList = QStringList{"=0 808080", ">0 00FF00"};
    // Registers the shared list under ID 5, the ID that even-numbered watches refer to through
    // ValueDescriptionId.
    host.SharedLists.UpdateGeneralValueDescriptionList(5, shared);
    // id runs from 1 to 15 and doubles as WatchID, so reference, position and size differ per
    // watch.
    int id = 1;
    for (const QString& type : kAllWatchTypes) {
        TSetData record;
        record.WatchType = type;
        record.Reference = QStringLiteral("REF_%1").arg(id);
        // The quotes and <&> in the description, and the commas, semicolons and '<' in the lists,
        // must be escaped and restored for the round-trip tests to match byte for byte.
        record.Description = QStringLiteral("Watch %1, \"quoted\" <&>").arg(id);
        record.WatchID = id;
        // id % 3 gives bus addresses 0, 1 and 2.
        record.BusAddress = static_cast<std::uint32_t>(id % 3);
        record.Left = 10 * id;
        record.Top = 5 * id;
        record.Width = 80 + id;
        record.Font = TFontData{QStringLiteral("Tahoma"), -11, 8, 0x0000FF, 1};
        record.LimitMin = -12.5;
        record.LimitMax = 0.0000125 * id;
        // Only the first watch has no output cross-reference; the others point at REF_1 with the
        // text exactly as it stands.
        record.OutputXRef = id > 1 ? QStringLiteral("REF_1   id = 1") : kNoReference;
        // id % 5 spreads the hide level over 0 to 4.
        record.HideWatchForUserLevelLessThan = static_cast<std::uint8_t>(id % 5);
        record.TextBox_Color = kColorWhite - static_cast<TColor>(id);
        // Even ids (7 watches) link the shared list 5; odd ids (8 watches) fill their own list in
        // place.
        if (id % 2 == 0) {
            record.ValueDescriptionId = 5;
            record.GeneralValueDescriptionList = TDescriptionListLink::Shared(shared);
        } else {
            record.GeneralValueDescriptionList->ValueList = QStringList{"0=No", "1=Yes; really"};
        }
        host.CreateElement(record);
        ++id;
    }
    host.Devices[1].ProjectActive = true;
    host.Devices[1].DeviceName = QStringLiteral("Boiler");
    host.Devices[1].ListFile = QStringLiteral("boiler.lst");
    host.Devices[100].ProjectActive = true;
    host.Devices[100].DeviceName = QStringLiteral("Display");
    host.Devices[100].ListFile = QStringLiteral("display.lst");
    host.Devices[100].AllowMemUnlock = true;
    host.Matrix[0] = TMatrixRecord{1, QStringLiteral("E2_A"), QStringLiteral("SH_A"),
                                   QStringLiteral("SEL"), 3};
    host.Log.LogFile = QStringLiteral("/logs/boiler.csv");
    host.Log.LogScheduledStart = 45000.25;
    host.Chart.ChartColors = QStringList{"REF_1=255"};
    host.Chart.Cursors[2].Visible = true;
    host.Chart.Cursors[2].PenColor = static_cast<int>(0xFF00000F);
    host.HistorySettings.HistoryList = QStringList{"1=E2_A"};
    // Level 2 and ID 7 are the values the loading tests and key checks expect.
    host.Level = 2;
    host.ID = 7;
    host.Placement = TMainPlacement{10, 20, 800, 600};
}

}  // namespace orvane::test
