/*
 * Converts between the watch editor's field texts and stored values. It covers decimal and hex
 * address texts clamped to 16 bits, limits with "inf" for no limit, unit keywords in the output
 * formula and description, renumbered value lists, test-mode bit numbers and patterns, and image
 * file and preview sizes. Most functions only compute from their arguments; ApplyUnitSwitch edits
 * the texts passed to it, and UnitSwitchTicked reads back the keyword that ApplyUnitSwitch
 * appends.
 */
#include "watches/WatchFormFields.h"

#include "platform/NumberFormat.h"
#include "watches/SetData.h"

#include <algorithm>

namespace orvane {

namespace {

// Clamps to -1..65535: 70000 gives 65535, -5 gives 0, and -1 is kept as it is.
int ClampAddress(qint64 value) {
    if (value > 0xFFFF)
        return 0xFFFF;
    if (value < -1)
        return 0;
    return static_cast<int>(value);
}

// Negative values get a leading minus, so -1 shows as "-1" in the hex field too; 255 gives "FF".
QString HexOf(int value) {
    if (value < 0)
        return QStringLiteral("-") + QString::number(-value, 16).toUpper();
    return QString::number(value, 16).toUpper();
}

// The words one unit switch adds to, or removes from, the description and output formula.
struct TUnitWords {
    QString Symbol;       // in the description
    QString Mark;         // what a colon becomes
    QString Keyword;      // appended to the formula
    QStringList Removed;  // taken out of the formula when unticked
    QStringList Present;  // description already carries the unit
};

// The function-local statics are built once. Any value other than Temperature or Pressure falls
// through to flow.
const TUnitWords& WordsOf(TUnitSwitch unit) {
    static const TUnitWords temperature{QStringLiteral("°C"),
                                        QStringLiteral("[°C] :"),
                                        QStringLiteral("temperature"),
                                        {QStringLiteral("temperature"), QStringLiteral("delta")},
                                        {QStringLiteral("°C")}};
    static const TUnitWords pressure{QStringLiteral("bar"),
                                     QStringLiteral("[bar] :"),
                                     QStringLiteral("pressure"),
                                     {QStringLiteral("pressure")},
                                     {QStringLiteral("bar"), QStringLiteral("Bar")}};
    static const TUnitWords flow{QStringLiteral("l/min"),
                                 QStringLiteral("[l/min] :"),
                                 QStringLiteral("flow"),
                                 {QStringLiteral("flow")},
                                 {QStringLiteral("l/min")}};
    switch (unit) {
        case TUnitSwitch::Temperature:
            return temperature;
        case TUnitSwitch::Pressure:
            return pressure;
        case TUnitSwitch::Flow:
            break;
    }
    return flow;
}

}  // namespace

TAddressTexts AddressTexts(int value) {
    return {value, QString::number(value), HexOf(value)};
}

TAddressTexts AddressFromDec(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    // Unreadable text gives 0; "70000" gives 65535 with hex "FFFF".
    return AddressTexts(ok ? ClampAddress(value) : 0);
}

TAddressTexts AddressFromHex(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 16);
    // "10" read as hex gives value 16, Dec "16" and Hex "10".
    return AddressTexts(ok ? ClampAddress(value) : 0);
}

QString LimitText(double limit) {
    // An exact comparison with kNoLimit, so only that value shows as "inf".
    return limit == kNoLimit ? QStringLiteral("inf") : FloatToText(limit);
}

std::optional<double> LimitFromText(const QString& text) {
    if (text.trimmed() == QLatin1String("inf"))
        return double(kNoLimit);
    return TryTextToFloat(text);
}

void ApplyUnitSwitch(TUnitSwitch unit, bool ticked, TUnitTexts& texts) {
    const TUnitWords& words = WordsOf(unit);
    // Unticking removes every listed word in any letter case; for temperature, "x*2 temperature
    // delta" becomes "x*2" after trimming.
    if (!ticked) {
        for (const QString& word : words.Removed)
            texts.FormulaOutput.remove(word, Qt::CaseInsensitive);
        texts.FormulaOutput = texts.FormulaOutput.trimmed();
        return;
    }
    // The description is marked only when it holds none of the unit's symbols. Then every colon is
    // replaced, so "Boiler :" becomes "Boiler [°C] :".
    const bool marked =
        std::any_of(words.Present.begin(), words.Present.end(),
                    [&](const QString& p) { return texts.Description.contains(p); });
    if (!marked)
        texts.Description.replace(QLatin1Char(':'), words.Mark);
    // The keyword is not appended twice; for temperature, a formula holding "temperature delta"
    // already contains it.
    if (!texts.FormulaOutput.contains(words.Keyword))
        texts.FormulaOutput += QLatin1Char(' ') + words.Keyword;
}

bool UnitSwitchTicked(TUnitSwitch unit, const QString& formulaOutput) {
    // A case-sensitive search, matching the lowercase keyword that ApplyUnitSwitch appends.
    return formulaOutput.contains(WordsOf(unit).Keyword);
}

// {"5=On", "", "-=-", "7=Off"} becomes {"0=On", "-=-", "1=Off"}; the separator does not take a
// number.
QStringList SetNumbers(const QStringList& lines) {
    QStringList numbered;
    int next = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("-=-")) {
            numbered.append(line);
            continue;
        }
        // A line without "=" gives -1 here, so mid(0) keeps the whole line and "abc" becomes
        // "0=abc".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        numbered.append(QString::number(next++) + QLatin1Char('=') + line.mid(equals + 1));
    }
    return numbered;
}

TTestModeBit TestModeBitOf(int number) {
    if (number < 1 || number > 256)
        return {};
    // Bits run from the high end within each byte: number 1 is byte 0 bit 7, and number 10 is byte
    // 1 bit 6.
    return {(number - 1) / 8, 7 - (number - 1) % 8};
}

int TestModeNumber(const TTestModeBit& bit, int previousNumber) {
    // The inverse of TestModeBitOf: byte 1 bit 6 gives 8 - 6 + 8 = 10. A hidden bit keeps the
    // previous number.
    return bit.Shown() ? 8 * bit.Byte - bit.Bit + 8 : previousNumber;
}

QString TestModeCaption(int number) {
    return QStringLiteral("This watch represends bit ") + QString::number(number) +
           QStringLiteral(" from RLTAG_TestModeInputData.");
}

QString TestModePattern(int number) {
    const TTestModeBit bit = TestModeBitOf(number);
    if (!bit.Shown())
        return {};
    QString pattern;
    // One digit per bit up to the end of the bit's byte, grouped in fours; number 10 gives "0000
    // 0000 0x00 0000".
    const int digits = (bit.Byte + 1) * 8;
    for (int position = 1; position <= digits; ++position) {
        pattern += position == number ? QLatin1Char('x') : QLatin1Char('0');
        if (position % 4 == 0 && position < digits)
            pattern += QLatin1Char(' ');
    }
    return pattern;
}

int RamTypeForReference(const QString& reference) {
    // Either tag marker anywhere in the reference selects RAM type 1.
    return reference.contains(QLatin1String("RL_TAGS_")) ||
                   reference.contains(QLatin1String("RLTAG_"))
               ? 1
               : 0;
}

}  // namespace orvane

#include <QDir>
#include <QFileInfo>

namespace orvane {

std::optional<QString> ImageFileInProject(const QString& chosenPath, const QString& projectDir) {
    const QFileInfo chosen(chosenPath);
    // An empty project folder, or a file in any other folder including a subfolder, gives nothing.
    // The cleaned paths are compared as plain strings.
    if (projectDir.isEmpty() ||
        QDir::cleanPath(chosen.absolutePath()) != QDir::cleanPath(QDir(projectDir).absolutePath()))
        return std::nullopt;
    return chosen.fileName();
}

TPreviewSize PreviewSize(int width, int height) {
    constexpr int kBox = 265;
    // Non-positive sizes give 0 x 0.
    if (width <= 0 || height <= 0)
        return {};
    if (width <= kBox && height <= kBox)
        return {width, height};
    // One scale for both sides keeps the proportions: 530 x 200 gives scale 0.5 and 265 x 100.
    // Each side is at least 1.
    const double scale = std::min(double(kBox) / width, double(kBox) / height);
    return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

}  // namespace orvane
