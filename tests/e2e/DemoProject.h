// The demo project on the simulator's demo bus, built in memory: what resources/demo holds.
// The boiler (1) shows its temperatures, pressure and water flow in switchable units, the
// fan speed, pump and burner flags with descriptions and colours, the burner modulation
// as a gauge and a flame picture, an editable set point with limits and the boiler type
// picked from a list, its real-time clock (which the program keeps at the PC's UTC time);
// the room unit (100) its room temperature; each device its firmware checksum; a static title, a text box, a panel shape, a logo and two buttons.
#pragma once

#include "project/StandaloneProjectHost.h"
#include "watches/WatchReference.h"
#include "watches/WatchTypes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace orvane::testing {

inline constexpr std::uint32_t kDemoBoiler = 1;
inline constexpr std::uint32_t kDemoRoomUnit = 100;
inline const QString kDemoProjectName = QStringLiteral("Demo.xml");

struct TDemoWatch {
    QString type;
    QString reference;
    QString description;
    std::uint32_t device;
    int left, top;
};

inline TSetData DemoRecord(const TDemoWatch& watch) {
    TSetData record;
    record.WatchType = watch.type;
    record.Reference = watch.reference;
    record.Description = watch.description;
    record.BusAddress = watch.device;
    record.Left = watch.left;
    record.Top = watch.top;
    record.Width = 260;
    record.Height = 22;
    record.Font = TFontData{QStringLiteral("DejaVu Sans"), -13, 10, kColorBlack, 0};
    return record;
}

// A two-byte controller word shown as one number through `formula`.
inline TSetData DemoWord(const TDemoWatch& watch, const QString& formula, int precision) {
    TSetData record = DemoRecord(watch);
    record.ArrayLength = 2;
    record.InterpretArrAsNr = true;
    record.FormulaOutput = formula;
    record.Precision = precision;
    return record;
}

inline void DescribeStates(TSetData& record, QStringList values, QStringList colors,
                           bool inputList = false) {
    record.GeneralValueDescriptionList->ValueList = std::move(values);
    record.GeneralValueDescriptionList->ColorList = std::move(colors);
    record.GeneralValueDescriptionList->UseDescriptionAsInputList = inputList;
}

// The boiler's clock fields in a row; the program writes the PC's UTC time into whichever
// differs. The seconds are left out: the cached value lags the clock by up to a poll, so
// a seconds watch would be written again and again on the slow demo bus.
inline std::vector<TSetData> DemoClockWatches() {
    const char* fields[][2] = {{"RtcSetUtcYear", "Year"}, {"RtcSetUtcMonth", "Month"}, {"RtcSetUtcDom", "Day"},
                               {"RtcSetUtcHour", "Hour"}, {"RtcSetUtcMinute", "Minute"}};
    std::vector<TSetData> watches;
    for (int i = 0; i < 5; ++i) {
        TSetData record = DemoRecord({WatchType::RamValue, QString::fromLatin1(fields[i][0]),
                                      QString::fromLatin1(fields[i][1]), kDemoBoiler, 480 + i * 88, 176});
        record.Width = 86;
        watches.push_back(record);
    }
    return watches;
}

inline std::vector<TSetData> DemoActiveWatches() {
    const QString ram = WatchType::RamValue;
    std::vector<TSetData> watches{
        DemoWord({ram, "T_FLOW", "Flow temperature \u00B0C", kDemoBoiler, 30, 110},
                 "x/10 temperature", 1),
        DemoWord({ram, "T_RETURN", "Return temperature \u00B0C", kDemoBoiler, 30, 138},
                 "x/10 temperature", 1),
        DemoWord({ram, "T_DHW", "Hot water temperature \u00B0C", kDemoBoiler, 30, 166},
                 "x/10 temperature", 1),
        DemoWord({ram, "WATER_PRESSURE", "Water pressure bar", kDemoBoiler, 30, 194},
                 "x/100 pressure", 2),
        DemoWord({ram, "FLOW_RATE", "Water flow l/min", kDemoBoiler, 30, 222}, "x/10 flow", 1),
        DemoWord({ram, "FAN_SPEED", "Fan speed rpm", kDemoBoiler, 30, 250}, "x", 0),
        DemoRecord({WatchType::Flag, "b_Pump", "Pump", kDemoBoiler, 30, 278}),
        DemoRecord({WatchType::Flag, "b_Burner", "Burner", kDemoBoiler, 30, 306}),
    };
    DescribeStates(watches[6], {"0=Off", "1=On"}, {"=0 808080", "=1 00A000"});
    DescribeStates(watches[7], {"0=Off", "1=Firing"}, {"=0 808080", "=1 FF6000"});

    TSetData gauge =
        DemoRecord({WatchType::Gauge, "MODULATION", "Modulation", kDemoBoiler, 30, 346});
    gauge.Width = 240;
    gauge.Height = 26;
    gauge.Pen.Width = 1;          // a horizontal bar
    gauge.Font.Color = 0x00A000;  // its colour
    gauge.Precision = 1;          // a border
    gauge.DisplayLBF = true;      // the percentage shown
    watches.push_back(gauge);

    TSetData flame =
        DemoRecord({WatchType::ValueImage, "MODULATION", "Flame", kDemoBoiler, 290, 300});
    flame.FormulaOutput = QStringLiteral("sgn(x)");
    flame.Width = flame.Height = 72;
    DescribeStates(flame, {"0=flame_off.bmp", "1=flame_on.bmp"}, {});
    watches.push_back(flame);

    TSetData setPoint = DemoRecord({WatchType::E2promValue, "P_CH_SETPOINT",
                                    "Heating set point \u00B0C", kDemoBoiler, 480, 110});
    setPoint.FormulaOutput = QStringLiteral("x temperature");
    setPoint.FormulaInput = QStringLiteral("x temperature");
    setPoint.LimitMin = 30;
    setPoint.LimitMax = 80;
    setPoint.AlterValue = true;
    setPoint.Font.Color = 0x800000;
    watches.push_back(setPoint);

    TSetData boilerType =
        DemoRecord({WatchType::E2promValue, "P_BOILERTYPE", "Boiler type", kDemoBoiler, 480, 138});
    boilerType.AlterValue = true;
    DescribeStates(boilerType, {"0=Combi", "1=System", "2=Heat only", "3=Condensing combi"}, {}, true);
    watches.push_back(boilerType);

    watches.push_back(DemoWord({ram, "T_ROOM", "Room temperature \u00B0C", kDemoRoomUnit, 480, 230},
                               "x/10 temperature", 1));
    watches.push_back(
        DemoRecord({WatchType::RomChecksum, "-", "Boiler firmware", kDemoBoiler, 480, 400}));
    watches.push_back(
        DemoRecord({WatchType::RomChecksum, "-", "Room unit firmware", kDemoRoomUnit, 480, 428}));
    for (const TSetData& field : DemoClockWatches()) watches.push_back(field);
    return watches;
}

inline std::vector<TSetData> DemoPassiveWatches() {
    TSetData title =
        DemoRecord({WatchType::StaticText, "-", "Demo boiler and room unit", 0, 20, 12});
    title.Font = TFontData{QStringLiteral("DejaVu Sans"), -21, 16, 0x603000, 1};

    TSetData note =
        DemoRecord({WatchType::TextBox, "-",
                    "Live values of the simulated bus. Double-click the set point or the "
                    "boiler type to change it; the controller confirms what it stored.",
                    0, 20, 48});
    note.Width = 700;
    note.Height = 40;
    note.TextBox_Color = 0xF0F8FF;

    TSetData panel = DemoRecord({WatchType::Shape, "-", "", 0, 16, 98});
    panel.Format = 2;  // a rectangle with rounded corners
    panel.Width = 430;
    panel.Height = 300;
    panel.Pen = TPenData{0xA0A0A0, 1, 0};
    panel.Brush = TBrushData{0xFAFAFA, 0};
    panel.Font.Color = 0xD0D0D0;  // the shadow
    panel.Font.Size = 4;

    TSetData logo = DemoRecord({WatchType::Image, "-", "logo.bmp", 0, 760, 8});
    logo.Width = 90;
    logo.Height = 90;

    TSetData clearLockout = DemoRecord(
        {WatchType::RamButton, "LockoutErrorNumber", "Clear lockout", kDemoBoiler, 480, 300});
    clearLockout.FormulaInput = QStringLiteral("0");
    clearLockout.Width = 140;
    clearLockout.Height = 30;
    TSetData pumpOn =
        DemoRecord({WatchType::FlagButton, "b_Pump", "Pump on", kDemoBoiler, 630, 300});
    pumpOn.FormulaInput = QStringLiteral("1");
    pumpOn.Width = 120;
    pumpOn.Height = 30;
    // The shape first: passive elements stack in list order, the panel behind the rest.
    return {panel, title, note, logo, clearLockout, pumpOn};
}

// The output formula's x is the watch's own value: its bytes as one number (a word) or
// its first byte.
inline void BindOutputToOwnValue(TSetData& record) {
    const QString formula = record.FormulaOutput.trimmed();
    if (formula.isEmpty() || formula == QLatin1String("x"))
        return;
    record.OutputXRef = MakeWatchReference(record.Reference, record.WatchID);
    record.OutputXResult = QStringLiteral("Buffer");
    record.OutputXByteNr = 1;
}

inline void FillDemoProject(TStandaloneProjectHost& host) {
    for (const TSetData& record : DemoPassiveWatches()) host.CreateElement(record);
    for (const TSetData& record : DemoActiveWatches()) host.CreateElement(record);
    int id = 1;
    for (TWatchList* list : {&host.Passive, &host.Active})
        for (TWatchModel* watch : *list) watch->DataRecord.WatchID = id++;
    for (TWatchModel* watch : host.Active) BindOutputToOwnValue(watch->DataRecord);
    host.Devices[kDemoBoiler].ProjectActive = true;
    host.Devices[kDemoBoiler].DeviceName = QStringLiteral("Demo boiler");
    host.Devices[kDemoBoiler].ListFile = QStringLiteral("5E1A3C4D.lst");
    host.Devices[kDemoBoiler].AllowMemUnlock = true;
    host.Devices[kDemoRoomUnit].ProjectActive = true;
    host.Devices[kDemoRoomUnit].DeviceName = QStringLiteral("Demo room unit");
    host.Devices[kDemoRoomUnit].ListFile = QStringLiteral("7C2E91B5.lst");
    host.ScreenResolution = QStringLiteral("1024x768");
}

// The demo's logo: a blue ring around an orange dot.
inline QImage DemoLogo() {
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter logo(&image);
    logo.setRenderHint(QPainter::Antialiasing);
    logo.setBrush(QColor(0x20, 0x50, 0x90));
    logo.setPen(Qt::NoPen);
    logo.drawEllipse(4, 4, 72, 72);
    logo.setBrush(Qt::white);
    logo.drawEllipse(22, 22, 36, 36);
    logo.setBrush(QColor(0xF0, 0x90, 0x20));
    logo.drawEllipse(32, 32, 16, 16);
    return image;
}

// The demo's own pictures: a flame, lit and out, and the logo.
inline QImage DemoPicture(const QString& name) {
    if (name == "logo.bmp")
        return DemoLogo();
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = name == "flame_on.bmp";
    QPainterPath flame;
    flame.moveTo(32, 6);
    flame.cubicTo(52, 26, 54, 44, 32, 58);
    flame.cubicTo(10, 44, 12, 26, 32, 6);
    painter.setPen(QPen(lit ? QColor(0xC0, 0x40, 0x00) : QColor(0x90, 0x90, 0x90), 2));
    painter.setBrush(lit ? QColor(0xFF, 0x90, 0x10) : QColor(0xE0, 0xE0, 0xE0));
    painter.drawPath(flame);
    if (lit) {
        painter.setBrush(QColor(0xFF, 0xE0, 0x40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(24, 32, 16, 20);
    }
    return image;
}

inline const QStringList kDemoPictures{"flame_off.bmp", "flame_on.bmp", "logo.bmp"};

}  // namespace orvane::testing
