// A click on a button element: the level check on every kind, the value of its formula
// encoded at the press, and the tooltip of a value element.
#include "polling/ButtonPress.h"
#include "polling/WatchTooltip.h"
#include "watches/WatchTypes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Bound variables: x = 5 unless the reference names no ID.
class TFixedVariables : public TFormulaVariableSource {
public:
    // Fails when InputXRef ends with "bad". Otherwise it returns 5 for variable "X" and -1 for any
    // other name. "formula written" expects 10 from "x*2", so the lowercase x in a formula reaches
    // this source as "X".
    std::optional<double> GetValueFormula(const TWatchModel& element, const QString&,
                                          const QString& variable) override {
        if (element.DataRecord.InputXRef.endsWith(QLatin1String("bad")))
            return std::nullopt;
        return variable == QLatin1String("X") ? 5.0 : -1.0;
    }
};

// Expected outcome of one press: action, message key and raw value. An empty text means none.
struct TPressCase {
    const char* name;
    QString type;
    QString formula;
    bool running, inputEnabled;
    int level;
    TButtonAction action;
    const char* message;
    const char* raw;
};

// Each button requires level 2. Level 1 gives None without a message, while a stopped connection
// or disabled input gives Refused with a key. x*100 gives 500, which is refused with the range
// key, and a bare "x" writes nothing. Clearing history still works with input disabled.
TEST(ButtonPress, ClickByKindLevelAndFormula) {
    const QString ram = WatchType::RamButton;
    const TPressCase cases[] = {
        {"formula written", ram, "x*2", true, true, 2, TButtonAction::Write, "", "10"},
        {"level too low", ram, "x*2", true, true, 1, TButtonAction::None, "", ""},
        {"stopped", ram, "x*2", false, true, 2, TButtonAction::Refused, "Msg_NA_Com_Stopped", ""},
        {"input disabled", ram, "x*2", true, false, 2, TButtonAction::Refused,
         "Msg_Error_Input_Disabled", ""},
        {"value too large", ram, "x*100", true, true, 2, TButtonAction::Refused, "Msg_Error_Range", ""},
        {"no formula", ram, "x", true, true, 2, TButtonAction::None, "", ""},
        {"clear history", WatchType::ClearHistoryButton, "x", true, false, 2,
         TButtonAction::ClearHistory, "", ""},
        {"clear history below level", WatchType::ClearHistoryButton, "x", true, true, 1,
         TButtonAction::None, "", ""},
        {"error log below level", WatchType::ReadErrorLogButton, "x", true, true, 0,
         TButtonAction::None, "", ""},
        {"error log", WatchType::ReadErrorLogButton, "x", true, true, 3, TButtonAction::ReadErrorLog,
         "", ""},
    };
    TFixedVariables variables;
    for (const TPressCase& c : cases) {
        TWatchModel button;
        button.DataRecord.WatchType = c.type;
        button.DataRecord.FormulaInput = c.formula;
        button.DataRecord.UserLevel = 2;
        // The empty last argument is the press time, which only the timestamp test sets.
        const TButtonPress press =
            PressButton(button, {{c.running, c.inputEnabled, false}, c.level, false}, variables, {});
        EXPECT_EQ(press.Action, c.action) << c.name;
        EXPECT_EQ(press.MessageKey, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(press.RawValue, QString::fromUtf8(c.raw)) << c.name;
    }
}

// A four-element array read as a number with timestamp input: 00:01 UTC on 1 January 2000 must
// encode as "60".
TEST(ButtonPress, TimestampAndFailingFormula) {
    TFixedVariables variables;
    TWatchModel button;
    button.DataRecord.WatchType = WatchType::RamButton;
    button.DataRecord.Reference = QStringLiteral("Clock");
    button.DataRecord.ArrayLength = 4;
    button.DataRecord.InterpretArrAsNr = true;
    button.DataRecord.InputAsTimestamp = true;
    const TButtonPressState state{{true, true, false}, 4, false};
    const QDateTime oneMinuteIn(QDate(2000, 1, 1), QTime(0, 1), Qt::UTC);
    EXPECT_EQ(PressButton(button, state, variables, oneMinuteIn).RawValue, QStringLiteral("60"));

    button.DataRecord.InputAsTimestamp = false;
    button.DataRecord.FormulaInput = QStringLiteral("x+1");
    // The reference ends in "bad", so the variable source fails and the press asks to stop instead
    // of writing.
    button.DataRecord.InputXRef = QStringLiteral("Other   id = bad");
    const TButtonPress press = PressButton(button, state, variables, oneMinuteIn);
    EXPECT_EQ(press.Action, TButtonAction::AskStop);
    EXPECT_EQ(press.Text, QStringLiteral("Msg_Error_Formula_Stop"));

    // An invisible button ignores the press entirely.
    button.Visible = false;
    EXPECT_EQ(PressButton(button, state, variables, oneMinuteIn).Action, TButtonAction::None);
}

// The address line shows Address plus ResultOffset, 0x1A0 + 2 = "RAM 0x01A2". The age is (3500 -
// 1000) ms, printed as "2,5 s". The device line reads 3 with the first argument and 0 with the
// second, while BusAddress stays 3.
TEST(WatchTooltip, SourceStatusAndAge) {
    TWatchModel watch;
    watch.DataRecord.Reference = QStringLiteral("T_Flow");
    watch.DataRecord.BusAddress = 3;
    watch.DataRecord.Address = 0x1A0;
    watch.ResultOffset = 2;
    watch.AddressLoaded = true;
    watch.Status = QStringLiteral("good");
    watch.ValueReceived = true;
    watch.ValueTimeMs = 1'000;
    EXPECT_EQ(WatchTooltip(watch, {1, 0}, 3'500),
              QStringLiteral("Reference: T_Flow\nDevice: 3\nAddress: RAM 0x01A2\nStatus: good\nAge: 2,5 s"));
    // Without a resolved address or a received value, both lines fall back to "-".
    watch.AddressLoaded = false;
    watch.ValueReceived = false;
    EXPECT_EQ(WatchTooltip(watch, {0, 0}, 3'500),
              QStringLiteral("Reference: T_Flow\nDevice: 0\nAddress: -\nStatus: good\nAge: -"));
}

}  // namespace
}  // namespace orvane
