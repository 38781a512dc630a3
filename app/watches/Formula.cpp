/*
 * Parses a formula text into a tree of TFormulaNode and evaluates it with the variables x, y and
 * z. Parsing drops blanks, then splits a text at its loosest top-level binary operator, or else
 * reads a number, a function prefix, a variable or a named constant, stripping enclosing
 * parentheses in between. Each node holds its operation plus either child subtrees or inline
 * numbers, so evaluation recurses through the children and applies operations bottom up. Every
 * failure, in parsing or evaluation, is thrown as EFormulaError, which EvaluateFormulaText turns
 * into an empty value and a message.
 */
#include "watches/Formula.h"

#include "platform/NumberFormat.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace orvane {

namespace {

using Op = TFormulaOperation;

// The message thrown for any text that matches no number, operator, function or name; also the
// fallback of the evaluation switches.
const char* const kUndecodable = " WARNING : UNDECODABLE FORMULA ";

struct TNamedOperation {
    std::string_view name;
    Op operation;
};

// Binary operators, loosest first: the first one found splits the text.
constexpr std::array<TNamedOperation, 19> kBinaryOperators{{
    {"<>", Op::NotEqual}, {"<=", Op::LessOrEqual}, {">=", Op::GreaterOrEqual},
    {">", Op::Greater},   {"<", Op::Less},         {"=", Op::Equal},
    {"+", Op::Add},       {"-", Op::Subtract},     {"eor", Op::Eor},
    {"xor", Op::Xor},     {"or", Op::Or},          {"*", Op::Multiply},
    {"/", Op::Divide},    {"and", Op::And},        {"mod", Op::Mod},
    {"div", Op::Div},     {"^", Op::Power},        {"shl", Op::Shl},
    {"shr", Op::Shr},
}};

// Function names, tested as prefixes in this order (longer names before their prefixes).
constexpr std::array<TNamedOperation, 33> kFunctions{{
    {"not", Op::Not},         {"sinc", Op::Sinc},       {"sinh", Op::Sinh},
    {"cosh", Op::Cosh},       {"tanh", Op::Tanh},       {"coth", Op::Coth},
    {"sin", Op::Sin},         {"cos", Op::Cos},         {"tan", Op::Tan},
    {"cot", Op::Cot},         {"sqrt", Op::Sqrt},       {"sqr", Op::Sqr},
    {"arcsinh", Op::ArcSinh}, {"arccosh", Op::ArcCosh}, {"arctanh", Op::ArcTanh},
    {"arccoth", Op::ArcCoth}, {"arcsin", Op::ArcSin},   {"arccos", Op::ArcCos},
    {"arctan", Op::ArcTan},   {"arccot", Op::ArcCot},   {"heavy", Op::Heavy},
    {"sgn", Op::Sgn},         {"frac", Op::Frac},       {"exp", Op::Exp},
    {"abs", Op::Abs},         {"trunc", Op::Trunc},     {"ln", Op::Ln},
    {"odd", Op::Odd},         {"pred", Op::Pred},       {"succ", Op::Succ},
    {"round", Op::Round},     {"int", Op::Int},         {"fac", Op::Fac},
}};

// The outcome of splitting one text: an operation with up to two operand texts, or, with
// hasConstant, a finished constant whose value is in constant.
struct TSplit {
    Op operation = Op::Constant;
    std::string_view left;
    std::string_view right;
    double constant = 0;  // value of a constant node whose text is not a number
    bool hasConstant = false;
};

// The loosest operator that stands at parenthesis depth zero (as many ")" as "(" after
// it), at its rightmost occurrence. One scan from the right serves every operator:
// operator characters are never parentheses, so the depth after an occurrence is the
// depth after its first character.
std::optional<TSplit> SplitAtOperator(std::string_view text) {
    // One slot per operator; only those looser than the best found so far are still tested, so
    // each slot is filled at most once, from the right.
    std::array<size_t, kBinaryOperators.size()> rightmost;
    rightmost.fill(std::string_view::npos);
    size_t loosest = kBinaryOperators.size();
    int balance = 0;  // ')' minus '(' after the position
    // The loop stops early once the loosest operator, "<>", is found. Example: "(1+2)*3" sees the
    // "+" at balance 1 and skips it, so it splits at "*" into "(1+2)" and "3".
    for (size_t at = text.size(); at-- > 0 && loosest > 0;) {
        if (at + 1 < text.size()) {
            if (text[at + 1] == ')')
                ++balance;
            if (text[at + 1] == '(')
                --balance;
        }
        if (balance != 0)
            continue;
        // Trying looser operators first means "<=" replaces an "=" already recorded just to its
        // right, so "a<=b" splits at "<=", not at "=".
        for (size_t i = 0; i < loosest; ++i) {
            const std::string_view name = kBinaryOperators[i].name;
            if (rightmost[i] == std::string_view::npos && text[at] == name[0] &&
                text.compare(at, name.size(), name) == 0) {
                rightmost[i] = at;
                loosest = i;
                break;
            }
        }
    }
    if (loosest == kBinaryOperators.size())
        return std::nullopt;
    const auto& [name, operation] = kBinaryOperators[loosest];
    const size_t at = rightmost[loosest];
    // An operand text may be empty, e.g. "-x" splits at its leading "-" with an empty left side,
    // which BuildOperand reads as 0.
    return TSplit{operation, text.substr(0, at), text.substr(at + name.size())};
}

TSplit SplitNamed(std::string_view text) {
    // Prefixes are tried in table order, so "sinh(x)" is never read as "sin" of "h(x)"; the
    // remainder, usually a parenthesised argument, becomes the only operand.
    for (const auto& [name, operation] : kFunctions) {
        if (text.starts_with(name))
            return TSplit{operation, text.substr(name.size()), {}};
    }
    if (text == "rnd")
        return TSplit{Op::RandomFraction, {}, {}};
    // rnd alone is a fraction in [0, 1); rnd followed by an argument, as in "rnd(10)", gives an
    // integer from 0 to 9.
    if (text.starts_with("rnd"))
        return TSplit{Op::RandomInteger, text.substr(3), {}};
    // Variables and named constants must be the whole text, so "e" cannot clash with the "exp"
    // prefix tested above.
    if (text == "x")
        return TSplit{Op::VariableX, {}, {}};
    if (text == "y")
        return TSplit{Op::VariableY, {}, {}};
    if (text == "z")
        return TSplit{Op::VariableZ, {}, {}};
    if (text == "pi")
        return TSplit{Op::Constant, {}, {}, std::numbers::pi, true};
    if (text == "e")
        return TSplit{Op::Constant, {}, {}, std::numbers::e, true};
    throw EFormulaError(kUndecodable);
}

// One text (already free of blanks) into an operation and its operand texts.
TSplit SplitFormula(std::string_view text) {
    for (;;) {
        if (text.empty())
            return TSplit{Op::Constant, {}, {}, 0, true};
        if (auto number = PlainTextToFloat(text))
            return TSplit{Op::Constant, {}, {}, *number, true};
        if (auto split = SplitAtOperator(text))
            return *split;
        if (text.front() != '(')
            return SplitNamed(text);
        // Reached only when the text starts with "(" and has no top-level operator, so the first
        // and last characters are dropped and the rest parsed again, without adding depth.
        text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view{};
    }
}

void BuildOperand(std::string_view text, int depth, std::unique_ptr<TFormulaNode>& subtree,
                  double& value);

std::unique_ptr<TFormulaNode> BuildNode(std::string_view text, int depth) {
    // Depth counts nested operand levels, so kMaxFormulaDepth bounds the recursion for texts like
    // "sin(sin(sin(...)))".
    if (depth > kMaxFormulaDepth)
        throw EFormulaError(" formula nested too deeply ");
    auto node = std::make_unique<TFormulaNode>();
    const TSplit split = SplitFormula(text);
    node->Operation = split.operation;
    // Constant nodes keep their value in LeftValue, which Apply returns for Op::Constant.
    if (split.hasConstant) {
        node->LeftValue = split.constant;
        return node;
    }
    BuildOperand(split.left, depth, node->Left, node->LeftValue);
    BuildOperand(split.right, depth, node->Right, node->RightValue);
    return node;
}

void BuildOperand(std::string_view text, int depth, std::unique_ptr<TFormulaNode>& subtree,
                  double& value) {
    // Numeric operands are stored inline instead of as child nodes; an empty operand, such as the
    // missing right side of a function, is 0.
    if (text.empty()) {
        value = 0;
    } else if (auto number = PlainTextToFloat(text)) {
        value = *number;
    } else {
        subtree = BuildNode(text, depth + 1);
    }
}

// ---- evaluation ----

struct TVariables {
    double x, y, z;
};

[[noreturn]] void Fail(const char* what) {
    throw EFormulaError(what);
}

// Integer of a value: truncated toward zero; values outside the 64-bit range and NaN
// cannot be integers.
qint64 ToInteger(double value) {
    // The negated comparison also rejects NaN; e.g. 2.9 gives 2 and -2.9 gives -2.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!(value >= -limit && value < limit))
        Fail(" integer out of range ");
    return static_cast<qint64>(value);
}

double IntegerDivision(qint64 left, qint64 right, bool remainder) {
    if (right == 0)
        Fail(" division by zero ");
    // The one quotient that overflows qint64 is refused. C++ truncates toward zero, so -7 mod 3 is
    // -1.
    if (left == std::numeric_limits<qint64>::min() && right == -1)
        Fail(" integer out of range ");
    return static_cast<double>(remainder ? left % right : left / right);
}

double Power(double base, double exponent) {
    if (base == 0)
        return 0;
    if (base > 0)
        return std::exp(exponent * std::log(base));
    // A negative base needs a whole exponent; the sign then follows its parity, e.g. (-2)^3 gives
    // magnitude 8 and, with fmod(3, 2) = 1, -8.
    if (exponent != std::trunc(exponent))
        Fail(" Fehler in x^y ");
    const double magnitude = std::exp(exponent * std::log(-base));
    return std::fmod(exponent, 2.0) != 0 ? -magnitude : magnitude;
}

double Shift(qint64 value, qint64 places, bool left) {
    if (places < 0 || places > 63)
        Fail(" shift count out of range ");
    // Shifting the unsigned bits makes shr logical: -1 shr 60 gives 15, not -1.
    const auto bits = static_cast<quint64>(value);
    return static_cast<double>(static_cast<qint64>(left ? bits << places : bits >> places));
}

double Factorial(qint64 n) {
    if (n < 0)
        Fail(" Fehler in Fakult\x84t ");
    if (n > 170)
        Fail(" floating point overflow ");  // 171! exceeds the double range
    double result = 1;
    for (qint64 i = 2; i <= n; ++i) result *= static_cast<double>(i);
    return result;
}

std::mt19937_64& RandomEngine() {
    // One engine per thread, seeded once from random_device on its first use in that thread.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

double RandomInteger(qint64 n) {
    if (n <= 0)
        Fail(" rnd needs a positive range ");
    return static_cast<double>(std::uniform_int_distribution<qint64>(0, n - 1)(RandomEngine()));
}

double Sign(double v) {
    // Dividing by the magnitude gives exactly 1 or -1 for any non-zero finite value.
    return v == 0 ? 0 : v / std::fabs(v);
}

double ArcSin(double v) {
    if (v == 1)
        return std::numbers::pi / 2;
    if (v == -1)
        Fail(" floating point division by zero ");
    return std::atan(v / std::sqrt(1 - v * v));
}

double ApplyBinary(Op op, double l, double r) {
    switch (op) {
        case Op::NotEqual:
            return l != r;
        case Op::LessOrEqual:
            return l <= r;
        case Op::GreaterOrEqual:
            return l >= r;
        case Op::Greater:
            return l > r;
        case Op::Less:
            return l < r;
        case Op::Equal:
            return l == r;
        case Op::Add:
            return l + r;
        case Op::Subtract:
            return l - r;
        case Op::Multiply:
            return l * r;
        case Op::Divide:
            return r == 0 ? 999999999.0 : l / r;
        case Op::Eor:
        case Op::Xor:
            return static_cast<double>(ToInteger(l) ^ ToInteger(r));
        case Op::Or:
            return static_cast<double>(ToInteger(l) | ToInteger(r));
        case Op::And:
            return static_cast<double>(ToInteger(l) & ToInteger(r));
        case Op::Mod:
            return IntegerDivision(ToInteger(l), ToInteger(r), true);
        case Op::Div:
            return IntegerDivision(ToInteger(l), ToInteger(r), false);
        case Op::Power:
            return Power(l, r);
        case Op::Shl:
            return Shift(ToInteger(l), ToInteger(r), true);
        case Op::Shr:
            return Shift(ToInteger(l), ToInteger(r), false);
        default:
            Fail(kUndecodable);
    }
}

double ApplyHyperbolicOrTrig(Op op, double v) {
    // Both are computed from exp for every case, including the trigonometric ones that do not use
    // them.
    const double sinh = (std::exp(v) - std::exp(-v)) / 2;
    const double cosh = (std::exp(v) + std::exp(-v)) / 2;
    switch (op) {
        case Op::Sinh:
            return sinh;
        case Op::Cosh:
            return cosh;
        case Op::Tanh:
            return sinh / cosh;
        case Op::Coth:
            return cosh / sinh;
        case Op::Sin:
            return std::sin(v);
        case Op::Cos:
            return std::cos(v);
        case Op::Tan:
            return std::sin(v) / std::cos(v);
        case Op::Cot:
            return std::cos(v) / std::sin(v);
        default:
            Fail(kUndecodable);
    }
}

double ApplyUnary(Op op, double v) {
    switch (op) {
        case Op::Not:
            return static_cast<double>(~ToInteger(v));
        case Op::Sinc:
            return v == 0 ? 1 : std::sin(v) / v;
        case Op::Sinh:
        case Op::Cosh:
        case Op::Tanh:
        case Op::Coth:
        case Op::Sin:
        case Op::Cos:
        case Op::Tan:
        case Op::Cot:
            return ApplyHyperbolicOrTrig(op, v);
        case Op::Sqrt:
            return std::sqrt(v);
        case Op::Sqr:
            return v * v;
        case Op::ArcSinh:
            return std::log(v + std::sqrt(v * v + 1));
        case Op::ArcCosh:
            return std::log(v + Sign(v) * std::sqrt(v * v - 1));
        case Op::ArcTanh:
            return std::log((v + 1) / (1 - v)) / 2;
        case Op::ArcCoth:
            return std::log((1 - v) / (v + 1)) / 2;
        case Op::ArcSin:
            return ArcSin(v);
        case Op::ArcCos:
            return std::numbers::pi / 2 - ArcSin(v);
        case Op::ArcTan:
            return std::atan(v);
        case Op::ArcCot:
            return std::numbers::pi / 2 - std::atan(v);
        case Op::Heavy:
            return v > 0 ? 1 : 0;
        case Op::Sgn:
            return Sign(v);
        case Op::Frac:
            return v - std::trunc(v);
        case Op::Int:
        case Op::Trunc:
            return std::trunc(v);
        case Op::Exp:
            return std::exp(v);
        case Op::Ln:
            return std::log(v);
        case Op::Abs:
            return std::fabs(v);
        case Op::Odd:
            return (ToInteger(v) & 1) != 0 ? 1 : 0;
        case Op::Pred:
            return static_cast<double>(ToInteger(v)) - 1;
        case Op::Succ:
            return static_cast<double>(ToInteger(v)) + 1;
        case Op::Round:
            return RoundHalfEven(v);
        case Op::Fac:
            return Factorial(ToInteger(v));
        case Op::RandomInteger:
            return RandomInteger(ToInteger(v));
        default:
            // Any other operation goes to ApplyBinary with 0 as the right operand, which fails
            // with the undecodable message for an operation that is not binary.
            return ApplyBinary(op, v, 0);
    }
}

double Apply(Op op, double l, double r, const TVariables& vars) {
    switch (op) {
        case Op::Constant:
            return l;
        case Op::VariableX:
            return vars.x;
        case Op::VariableY:
            return vars.y;
        case Op::VariableZ:
            return vars.z;
        case Op::RandomFraction:
            return std::uniform_real_distribution<double>(0, 1)(RandomEngine());
        default:
            break;
    }
    // Every operation whose enum value lies between NotEqual and Shr is treated as binary; all
    // others take only the left operand.
    if (op >= Op::NotEqual && op <= Op::Shr)
        return ApplyBinary(op, l, r);
    return ApplyUnary(op, l);
}

double Evaluate(const TFormulaNode& node, const TVariables& vars) {
    // Children are evaluated before the node itself, so a fault deep in the tree ends the whole
    // evaluation; e.g. "ln(0)+1" fails at its ln node, whose -infinity is not finite.
    const double left = node.Left ? Evaluate(*node.Left, vars) : node.LeftValue;
    const double right = node.Right ? Evaluate(*node.Right, vars) : node.RightValue;
    const double result = Apply(node.Operation, left, right, vars);
    // The platform's floating-point faults (invalid operation, overflow, division by
    // zero inside a function) end the evaluation.
    if (!std::isfinite(result))
        Fail(" floating point fault ");
    return result;
}

std::string WithoutBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ' ')
            result.push_back(c);
    }
    return result;
}

}  // namespace

TFormulaTree CreateFormulaTree(std::string_view text) {
    // Blanks are dropped once for the whole text; every operand text is a piece of it.
    const std::string compact = WithoutBlanks(text);
    // The length limit applies to the text after blanks are removed.
    if (compact.size() > static_cast<size_t>(kMaxFormulaLength)) {
        throw EFormulaError(" formula too long ");
    }
    // The tree keeps only operations and numbers, never views into compact, so compact may end
    // here.
    return BuildNode(compact, 0);
}

TFormulaTree CreateFormulaTree(const QString& text) {
    // The text goes in as UTF-8; the temporary string lives until the call returns, and the called
    // overload copies it first.
    return CreateFormulaTree(std::string_view(text.toStdString()));
}

double EvaluateFormulaTree(const TFormulaNode& root, double x) {
    // With one variable, y and z are 0.
    return EvaluateFormulaTree(root, x, 0, 0);
}

double EvaluateFormulaTree(const TFormulaNode& root, double x, double y, double z) {
    return Evaluate(root, TVariables{x, y, z});
}

void FreeFormulaTree(TFormulaTree& root) {
    root.reset();
}

TFormulaResult EvaluateFormulaText(const QString& text, double x, double y, double z) {
    // Errors from building and from evaluating are caught alike; the message is the error text
    // read as Latin-1.
    try {
        const TFormulaTree tree = CreateFormulaTree(text);
        return {EvaluateFormulaTree(*tree, x, y, z), {}};
    } catch (const EFormulaError& error) {
        return {std::nullopt, QString::fromLatin1(error.what())};
    }
}

bool IsFormulaSet(const QString& formula) {
    // A formula of just "x" passes the value through unchanged, so it counts as not set, like an
    // empty one.
    return !formula.isEmpty() && formula != QLatin1String("x");
}

}  // namespace orvane
