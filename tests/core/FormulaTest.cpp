/*
 * Table-driven checks of the formula evaluator. Each text is evaluated with given x, y and z, and
 * must either give a value within a relative tolerance or give no value with a non-empty error.
 * Further tests bound nesting depth and chain length, reuse one parsed tree, keep the random
 * function within its range, and require the store of prepared output formulas to give the same
 * results as preparing and evaluating the text anew.
 */
#include "watches/DisplayUnits.h"
#include "watches/Formula.h"
#include "watches/PreparedFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvane {
namespace {

// One value case: the formula text, the three variables and the expected result.
struct TFormulaCase {
    const char* text;
    double x, y, z;
    double expected;
};

// Lets gtest name a failing parameter by its text and x instead of printing raw bytes.
void PrintTo(const TFormulaCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" x=" << c.x;
}

class FormulaValue : public testing::TestWithParam<TFormulaCase> {};

TEST_P(FormulaValue, EvaluatesAsExpected) {
    const TFormulaCase& c = GetParam();
    const TFormulaResult result = EvaluateFormulaText(QString::fromLatin1(c.text), c.x, c.y, c.z);
    ASSERT_TRUE(result.value.has_value()) << c.text << ": " << result.error.toStdString();
    // The tolerance is relative to the expected value but at least 1e-9 absolute. For example,
    // -4.96 allows 1e-9 and 1e6 allows 1e-3.
    EXPECT_NEAR(*result.value, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.text;
}

// Notable expectations in this table: division by zero gives 999999999 rather than an error. round
// goes to the even neighbour (2.5 to 2, 3.5 to 4). div and mod truncate toward zero (-7 div 2 =
// -3, -7 mod 2 = -1). ^ groups left, so 2^3^2 is (2^3)^2 = 64. Comparisons give 1 or 0, and not(0)
// gives -1. Unary minus binds looser than shr, so (-1) shr 60 is 15 but -1 shr 60 is -(1 shr 60) =
// 0.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaValue,
    testing::Values(
        // empty and blank formulas, constants, variables
        TFormulaCase{"", 7, 0, 0, 0}, TFormulaCase{"   ", 7, 0, 0, 0},
        TFormulaCase{"x", 7, 0, 0, 7}, TFormulaCase{"y+z", 0, 2, 3, 5},
        TFormulaCase{"1.5E-3", 0, 0, 0, 0.0015}, TFormulaCase{"pi", 0, 0, 0, std::numbers::pi},
        TFormulaCase{"e", 0, 0, 0, std::numbers::e},
        // precedence and left grouping
        TFormulaCase{"(x/2)-10", 50, 0, 0, 15},
        TFormulaCase{"(256*x+y)/512-10", 10, 20, 0, -4.9609375}, TFormulaCase{"7-2-1", 0, 0, 0, 4},
        TFormulaCase{"2^3^2", 0, 0, 0, 64}, TFormulaCase{"8/2/2", 0, 0, 0, 2},
        TFormulaCase{"2+3*4", 0, 0, 0, 14}, TFormulaCase{"2*3+4", 0, 0, 0, 10},
        TFormulaCase{"(x>0)*(255-x)*60", 0, 0, 0, 0},
        TFormulaCase{"(x>0)*(255-x)*60", 5, 0, 0, 15000}, TFormulaCase{"1<>2", 0, 0, 0, 1},
        TFormulaCase{"2<=2", 0, 0, 0, 1}, TFormulaCase{"3=4", 0, 0, 0, 0},
        // unary minus and the sign after an operator
        TFormulaCase{"-x", 4, 0, 0, -4}, TFormulaCase{"2*-3", 0, 0, 0, -3},
        TFormulaCase{"x-(-3)", 1, 0, 0, 4},
        // special cases of the operations
        TFormulaCase{"x/0", 12, 0, 0, 999999999}, TFormulaCase{"0/0", 0, 0, 0, 999999999},
        TFormulaCase{"10 mod 3", 0, 0, 0, 1}, TFormulaCase{"-7 div 2", 0, 0, 0, -3},
        TFormulaCase{"-7 mod 2", 0, 0, 0, -1}, TFormulaCase{"(-2)^3", 0, 0, 0, -8},
        TFormulaCase{"(-2)^2", 0, 0, 0, 4}, TFormulaCase{"0^0", 0, 0, 0, 0},
        TFormulaCase{"round(2.5)", 0, 0, 0, 2}, TFormulaCase{"round(3.5)", 0, 0, 0, 4},
        TFormulaCase{"round(-2.5)", 0, 0, 0, -2}, TFormulaCase{"trunc(-1.7)", 0, 0, 0, -1},
        TFormulaCase{"int(-1.7)", 0, 0, 0, -1}, TFormulaCase{"frac(-1.7)", 0, 0, 0, -0.7},
        TFormulaCase{"heavy(0)", 0, 0, 0, 0}, TFormulaCase{"sgn(-3)", 0, 0, 0, -1},
        TFormulaCase{"sgn(0)", 0, 0, 0, 0}, TFormulaCase{"fac(5)", 0, 0, 0, 120},
        TFormulaCase{"fac(0)", 0, 0, 0, 1}, TFormulaCase{"1 shl 4", 0, 0, 0, 16},
        TFormulaCase{"(-1) shr 60", 0, 0, 0, 15}, TFormulaCase{"-1 shr 60", 0, 0, 0, 0},
        TFormulaCase{"not(0)", 0, 0, 0, -1}, TFormulaCase{"6 xor 3", 0, 0, 0, 5},
        TFormulaCase{"6 eor 3", 0, 0, 0, 5}, TFormulaCase{"6 and 3", 0, 0, 0, 2},
        TFormulaCase{"6 or 3", 0, 0, 0, 7}, TFormulaCase{"odd(3)", 0, 0, 0, 1},
        TFormulaCase{"pred(3)", 0, 0, 0, 2}, TFormulaCase{"succ(3.9)", 0, 0, 0, 4},
        TFormulaCase{"sinc(0)", 0, 0, 0, 1},
        TFormulaCase{"arcsin(1)", 0, 0, 0, std::numbers::pi / 2},
        TFormulaCase{"arccos(1)", 0, 0, 0, 0}, TFormulaCase{"sqrt(16)+sqr(3)", 0, 0, 0, 13},
        TFormulaCase{"ln(exp(2))", 0, 0, 0, 2}, TFormulaCase{"abs(-2)", 0, 0, 0, 2},
        TFormulaCase{"tanh(0)", 0, 0, 0, 0}, TFormulaCase{"cosh(0)", 0, 0, 0, 1},
        TFormulaCase{"arctan(1)*4", 0, 0, 0, std::numbers::pi},
        TFormulaCase{"arcsinh(0)", 0, 0, 0, 0},
        // splitting pitfalls: function prefixes and the multiplication split first
        TFormulaCase{"sinx", 0, 0, 0, 0}, TFormulaCase{"sin(x)*2", std::numbers::pi / 2, 0, 0, 2},
        TFormulaCase{"((x))", 3, 0, 0, 3}, TFormulaCase{"rnd(1)", 0, 0, 0, 0}));

// A text that must fail, evaluated with only x set.
struct TFailureCase {
    const char* text;
    double x;
};

void PrintTo(const TFailureCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" x=" << c.x;
}

class FormulaFailure : public testing::TestWithParam<TFailureCase> {};

// The value must be absent and an error present. Printing value_or(0) shows what a wrong success
// produced.
TEST_P(FormulaFailure, EndsWithAnErrorNotAValue) {
    const TFormulaResult result =
        EvaluateFormulaText(QString::fromLatin1(GetParam().text), GetParam().x);
    EXPECT_FALSE(result.value.has_value())
        << GetParam().text << " gave " << result.value.value_or(0);
    EXPECT_FALSE(result.error.isEmpty());
}

// Besides undecodable texts and domain errors, the table holds inputs that would overflow or loop
// if unchecked. These include a huge factorial, fac(171) beyond the double range, bit operations
// on values outside 64-bit integers, shift counts of -1, 64 and 99, the minimum 64-bit integer
// divided or reduced by -1, and a NaN x.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaFailure,
    testing::Values(
        // undecodable texts
        TFailureCase{"X", 0}, TFailureCase{"foo", 0}, TFailureCase{"x*1e-3", 0},
        TFailureCase{"x\t+1", 0},
        // evaluation errors
        TFailureCase{"5 mod 0", 0}, TFailureCase{"5 div 0", 0}, TFailureCase{"(-8)^(1/3)", 0},
        TFailureCase{"fac(-1)", 0}, TFailureCase{"ln(0)", 0}, TFailureCase{"sqrt(-1)", 0},
        TFailureCase{"arcsin(-1)", 0}, TFailureCase{"exp(1000)", 0}, TFailureCase{"coth(0)", 0},
        // faults that must not crash or hang
        TFailureCase{"fac(1000000000000)", 0}, TFailureCase{"fac(171)", 0},
        TFailureCase{"not(x)", 1e300}, TFailureCase{"x and 1", 1e19}, TFailureCase{"1 shl 64", 0},
        TFailureCase{"1 shl (0-1)", 0}, TFailureCase{"1 shr 99", 0},
        TFailureCase{"x div -1", -9223372036854775808.0},
        TFailureCase{"x mod -1", -9223372036854775808.0}, TFailureCase{"rnd(0)", 0},
        TFailureCase{"rnd(-5)", 0}, TFailureCase{"x", std::nan("")}));

// 5000 nested calls and a chain of 600 subtractions are refused as decoding errors, while 400
// plain bracket pairs still evaluate.
TEST(FormulaLimits, DeepNestingAndLongTextAreDecodingErrors) {
    const QString deep = QString("sin(").repeated(5000) + "x" + QString(")").repeated(5000);
    EXPECT_FALSE(EvaluateFormulaText(deep, 1).value.has_value());
    const QString chain = QString("1-").repeated(600) + "1";
    EXPECT_FALSE(EvaluateFormulaText(chain, 1).value.has_value());
    const QString parens = QString("(").repeated(400) + "x" + QString(")").repeated(400);
    EXPECT_EQ(EvaluateFormulaText(parens, 2).value, 2.0);
}

// One tree is built once and evaluated with different variables. x=3 alone gives 6, so y and z
// default to 0. FreeFormulaTree nulls the handle, and building from an undecodable text throws
// instead of returning an error.
TEST(FormulaTree, EvaluatesOneTreeManyTimesAndFreesIt) {
    TFormulaTree tree = CreateFormulaTree(QStringLiteral("x*2+y-z"));
    EXPECT_EQ(EvaluateFormulaTree(*tree, 3), 6);
    EXPECT_EQ(EvaluateFormulaTree(*tree, 3, 1, 2), 5);
    FreeFormulaTree(tree);
    EXPECT_EQ(tree, nullptr);
    EXPECT_THROW(CreateFormulaTree(QStringLiteral("foo")), EFormulaError);
}

// 200 draws each: rnd must lie in [0,1), and rnd(6) must be a whole number in [0,6).
TEST(FormulaRandom, StaysInItsRange) {
    for (int i = 0; i < 200; ++i) {
        const double fraction = *EvaluateFormulaText(QStringLiteral("rnd"), 0).value;
        const double integer = *EvaluateFormulaText(QStringLiteral("rnd(6)"), 0).value;
        EXPECT_GE(fraction, 0);
        EXPECT_LT(fraction, 1);
        EXPECT_GE(integer, 0);
        EXPECT_LT(integer, 6);
        EXPECT_EQ(integer, std::trunc(integer));
    }
}

// Kept output formulas give what preparing and evaluating each text anew gives, also
// after the display units change, for texts that cannot be built and after the store
// started afresh.
TEST(PreparedFormulas, AgreeWithEvaluatingTheTextAnew) {
    // Each text carries a unit word after the formula. (x+z cannot be built, so the kept and fresh
    // results must carry the same error text.
    const char* formulas[] = {"((x*256)+y)/10 temperature", "x/10 pressure", "x*2 flow", "x temperature delta",
                              "(x+z", "x/y", "exp(x)+y"};
    // The third setting repeats the first, so the store is consulted again after the units change
    // back.
    const TDisplayUnits units[] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 1}};
    TPreparedFormulas prepared;
    for (const TDisplayUnits& unit : units) {
        for (const char* text : formulas) {
            for (const double x : {0.0, 3.0, 250.0}) {
                const QString formula = QString::fromLatin1(text);
                // The reference result prepares the text for the units and evaluates it from
                // scratch with y=2 and z=1.
                const TFormulaResult expected = EvaluateFormulaText(PrepareOutputFormula(formula, unit), x, 2, 1);
                const TFormulaResult kept = prepared.EvaluateOutput(formula, unit, x, 2, 1);
                SCOPED_TRACE(std::string(text) + " x=" + std::to_string(x) + " F=" + std::to_string(unit.TemperatureSetting));
                EXPECT_EQ(kept.value, expected.value);
                EXPECT_EQ(kept.error, expected.error);
            }
        }
    }
    // Evaluates one more distinct formula than the store keeps. The two checks after it require
    // correct results afterwards, e.g. x+1 with x=1 gives 2 and x+4096 gives 4097.
    for (qsizetype i = 0; i <= static_cast<qsizetype>(TPreparedFormulas::kMaxKept); ++i)
        prepared.EvaluateOutput(QStringLiteral("x+%1").arg(i), units[0], 1, 0, 0);
    EXPECT_EQ(prepared.EvaluateOutput(QStringLiteral("x+1"), units[0], 1, 0, 0).value, 2.0);
    EXPECT_EQ(prepared.EvaluateOutput(QStringLiteral("x+4096"), units[0], 1, 0, 0).value, 4097.0);
}

}  // namespace
}  // namespace orvane
