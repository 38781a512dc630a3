/*
 * Converts between the controller's units and the display units chosen in TDisplayUnits. Formulas
 * are lower-cased, stripped of their quantity keyword and, when the display unit differs,
 * rewritten either by wrapping the whole formula or by substituting a converted expression for x.
 * Limits go through a fixed conversion formula evaluated by EvaluateFormulaText, and captions get
 * degree symbols and unit words swapped by text replacement.
 */
#include "watches/DisplayUnits.h"

#include "platform/NumberFormat.h"
#include "watches/Formula.h"
#include "watches/SetData.h"

#include <array>
#include <cmath>
#include <utility>

namespace orvane {

namespace {

// Delta must be taken before plain temperature: "temperature" is a substring of it, and taking it
// first would leave " delta" behind in the formula.
const QString kKeywordTemperatureDelta = QStringLiteral("temperature delta");
const QString kKeywordTemperature = QStringLiteral("temperature");
const QString kKeywordPressure = QStringLiteral("pressure");
const QString kKeywordFlow = QStringLiteral("flow");

// Removes every occurrence of the keyword (any case); tells whether there was one.
bool TakeKeyword(QString& formula, const QString& keyword) {
    if (!formula.contains(keyword, Qt::CaseInsensitive))
        return false;
    formula.remove(keyword, Qt::CaseInsensitive);
    return true;
}

// True when the character at `at` is the one `offset` places into `name`, so an x at index 1 of
// "exp" or index 0 of "xor" is recognised; the comparison is exact, which is why callers
// lower-case first.
bool InsideName(const QString& formula, qsizetype at, QLatin1String name, qsizetype offset) {
    const qsizetype start = at - offset;
    return start >= 0 && QStringView(formula).mid(start, name.size()) == name;
}

bool IsVariableX(const QString& formula, qsizetype at) {
    return !InsideName(formula, at, QLatin1String("exp"), 1) &&
           !InsideName(formula, at, QLatin1String("xor"), 0);
}

bool IsLetter(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && text[at].isLetter();
}

// Replaces a unit word only where it stands as a word of its own, so "gal/min" does not
// become "gagal/min" and "Barrier" keeps its letters.
QString ReplaceUnitWord(const QString& text, const QString& from, const QString& to) {
    QString result = text;
    qsizetype at = 0;
    while ((at = result.indexOf(from, at, Qt::CaseInsensitive)) >= 0) {
        if (IsLetter(result, at - 1) || IsLetter(result, at + from.size())) {
            at += from.size();
            continue;
        }
        // The search ignores case but the replacement is written as given, so "Bar" becomes "psi";
        // skipping past the inserted text keeps it from being searched again.
        result.replace(at, from.size(), to);
        at += to.size();
    }
    return result;
}

using TSymbolReplacements = std::array<std::pair<QString, QString>, 6>;

// The degree symbols before the other scale's letter and what they become.
TSymbolReplacements TemperatureSymbolReplacements(bool toFahrenheit) {
    const QString damaged = QString(QChar(0xFFFD));
    const QString from = toFahrenheit ? QStringLiteral("C") : QStringLiteral("F");
    const QString to = toFahrenheit ? QStringLiteral("F") : QStringLiteral("C");
    // Each stem is followed by the letter of the scale being left; for toFahrenheit the pair at
    // index 5 maps "deg C" to "deg F".
    const std::array<QString, 6> stems{
        QStringLiteral("\\u2103"), damaged,
        QString(QChar(0x00BA)),    damaged + damaged,
        QString(QChar(0x00B0)),    QStringLiteral("deg "),
    };
    TSymbolReplacements replacements;
    for (size_t i = 0; i < stems.size(); ++i) {
        // The escaped symbol of older files becomes two damaged degree signs.
        const QString target = i == 0 ? damaged + damaged : stems[i];
        replacements[i] = {stems[i] + from, target + to};
    }
    return replacements;
}

QString ConvertTemperatureSymbols(QString text, bool toFahrenheit) {
    // Both tables are built on the first call and reused; replacement ignores case, so a
    // lower-case scale letter is converted too.
    static const TSymbolReplacements toF = TemperatureSymbolReplacements(true);
    static const TSymbolReplacements toC = TemperatureSymbolReplacements(false);
    for (const auto& [from, to] : toFahrenheit ? toF : toC) text.replace(from, to, Qt::CaseInsensitive);
    return text;
}

}  // namespace

QString ReplaceVariableX(const QString& formula, const QString& replacement) {
    QString result;
    result.reserve(formula.size() + replacement.size());
    for (qsizetype i = 0; i < formula.size(); ++i) {
        // Only a lower-case x is the variable; e.g. "x*2" with "(x/1.8)" gives "(x/1.8)*2", and
        // the x inside the replacement is not scanned again.
        if (formula[i] == QLatin1Char('x') && IsVariableX(formula, i)) {
            result += replacement;
        } else {
            result += formula[i];
        }
    }
    return result;
}

QString PrepareOutputFormula(const QString& formula, const TDisplayUnits& units) {
    QString text = formula.toLower();
    // TakeKeyword runs before the unit test so the keyword is removed even when no conversion
    // applies. With Fahrenheit, "x/10 temperature" becomes "((x/10 )*1.8)+32"; pressure and flow
    // instead convert x where it appears.
    if (TakeKeyword(text, kKeywordTemperatureDelta) && units.Fahrenheit()) {
        text = QLatin1Char('(') + text + QStringLiteral(")*1.8");
    }
    if (TakeKeyword(text, kKeywordTemperature) && units.Fahrenheit()) {
        text = QStringLiteral("((") + text + QStringLiteral(")*1.8)+32");
    }
    if (TakeKeyword(text, kKeywordPressure) && units.Psi()) {
        text = ReplaceVariableX(text, QLatin1Char('(') + kBarToPsi + QLatin1Char(')'));
    }
    if (TakeKeyword(text, kKeywordFlow) && units.GallonsPerMinute()) {
        text = ReplaceVariableX(text, QLatin1Char('(') + kLitreToGallon + QLatin1Char(')'));
    }
    return text;
}

QString PrepareInputFormula(const QString& formula, const TDisplayUnits& units) {
    QString text = formula.toLower();
    if (TakeKeyword(text, kKeywordTemperatureDelta) && units.Fahrenheit()) {
        // Each step undoes the matching output conversion on the entered value: with Fahrenheit,
        // "x temperature" becomes "((x-32)/1.8) ", so 212 entered turns into 100.
        text = ReplaceVariableX(text, QStringLiteral("(x/1.8)"));
    }
    if (TakeKeyword(text, kKeywordTemperature) && units.Fahrenheit()) {
        text = ReplaceVariableX(text, QStringLiteral("((x-32)/1.8)"));
    }
    if (TakeKeyword(text, kKeywordPressure) && units.Psi()) {
        text = ReplaceVariableX(text, QStringLiteral("(x/14.5037738)"));
    }
    if (TakeKeyword(text, kKeywordFlow) && units.GallonsPerMinute()) {
        text = ReplaceVariableX(text, QStringLiteral("(x/0.264172)"));
    }
    return text;
}

double LimitToDisplayUnits(double limit, const QString& inputFormula, const TDisplayUnits& units) {
    if (limit == kNoLimit)
        return limit;
    const QString formula = inputFormula.toLower();
    QString conversion;
    // Delta is tested before temperature because one text contains the other; a pressure or flow
    // keyword later overrides either choice.
    if (formula.contains(kKeywordTemperatureDelta) && units.Fahrenheit()) {
        conversion = kTemperatureDelta;
    } else if (formula.contains(kKeywordTemperature) && units.Fahrenheit()) {
        conversion = kCelsiusToFahrenheit;
    }
    if (formula.contains(kKeywordPressure) && units.Psi())
        conversion = kBarToPsi;
    if (formula.contains(kKeywordFlow) && units.GallonsPerMinute())
        conversion = kLitreToGallon;
    double value = limit;
    // A conversion that fails to evaluate leaves the limit unchanged. Example: 1 bar with psi
    // gives 14.5037738, times 100 is 1450.37738, rounded to 1450, so 14.5.
    if (!conversion.isEmpty())
        value = EvaluateFormulaText(conversion, limit).value.value_or(limit);
    return RoundHalfEven(value * 100) / 100;
}

QString ConvertUnitTexts(const QString& text, const TDisplayUnits& units) {
    QString result = ConvertTemperatureSymbols(text, units.Fahrenheit());
    // Both directions are applied so a caption written in the other unit is turned back, e.g.
    // "psi" becomes "bar" when psi is not chosen.
    result = units.Psi() ? ReplaceUnitWord(result, QStringLiteral("bar"), QStringLiteral("psi"))
                         : ReplaceUnitWord(result, QStringLiteral("psi"), QStringLiteral("bar"));
    result = units.GallonsPerMinute()
                 ? ReplaceUnitWord(result, QStringLiteral("l/min"), QStringLiteral("gal/min"))
                 : ReplaceUnitWord(result, QStringLiteral("gal/min"), QStringLiteral("l/min"));
    return result;
}

}  // namespace orvane
