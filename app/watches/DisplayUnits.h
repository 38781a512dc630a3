// Display units: controllers work in Celsius, bar and l/min; the user may see Fahrenheit,
// psi and US gal/min. Formulas name the quantity they produce by a keyword
// ("temperature delta", "temperature", "pressure", "flow"), captions carry unit symbols.
#pragma once

#include <QString>

namespace orvane {

struct TDisplayUnits {
    int TemperatureSetting = 0;  // 0 Celsius, 1 Fahrenheit
    int PressureSetting = 0;     // 0 bar, 1 psi
    int FlowSetting = 0;         // 0 l/min, 1 gal/min

    bool Fahrenheit() const { return TemperatureSetting == 1; }
    bool Psi() const { return PressureSetting == 1; }
    bool GallonsPerMinute() const { return FlowSetting == 1; }
    bool operator==(const TDisplayUnits&) const = default;
};

inline const QString kCelsiusToFahrenheit = QStringLiteral("(x*1.8)+32");
inline const QString kTemperatureDelta = QStringLiteral("x*1.8");
inline const QString kBarToPsi = QStringLiteral("x*14.5037738");
inline const QString kLitreToGallon = QStringLiteral("x*0.264172");

// Replaces the variable x by `replacement` wherever it stands as the variable, never
// inside the names "exp" and "xor".
QString ReplaceVariableX(const QString& formula, const QString& replacement);

// The output formula lower-cased, keywords removed and the display units applied.
QString PrepareOutputFormula(const QString& formula, const TDisplayUnits& units);

// The input formula lower-cased, keywords removed and the entered value (x, in display
// units) turned back into controller units.
QString PrepareInputFormula(const QString& formula, const TDisplayUnits& units);

// A limit (in controller units) in display units by the input formula's keyword, rounded
// to two decimals; -32768 (no limit) stays.
double LimitToDisplayUnits(double limit, const QString& inputFormula, const TDisplayUnits& units);

// Unit symbols in captions switched to the display units.
QString ConvertUnitTexts(const QString& text, const TDisplayUnits& units);

}  // namespace orvane
