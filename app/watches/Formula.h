// The formula language of watches: output, input, offset and array formulas and the unit
// conversions are small expressions in x, y and z. A text is split into a binary tree
// (loosest operator first, rightmost occurrence, so chains group to the left) and the
// tree is evaluated for given x, y and z.
//
// Formulas come from project files, so building and evaluating never crash or hang:
// texts longer than kMaxFormulaLength, trees deeper than kMaxFormulaDepth, integers out
// of the 64-bit range and every floating-point fault end with EFormulaError.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvane {

class EFormulaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxFormulaLength = 1024;
inline constexpr int kMaxFormulaDepth = 128;

enum class TFormulaOperation {
    Constant,
    VariableX,
    VariableY,
    VariableZ,
    RandomFraction,
    RandomInteger,
    NotEqual,
    LessOrEqual,
    GreaterOrEqual,
    Greater,
    Less,
    Equal,
    Add,
    Subtract,
    Eor,
    Xor,
    Or,
    Multiply,
    Divide,
    And,
    Mod,
    Div,
    Power,
    Shl,
    Shr,
    Not,
    Sinc,
    Sinh,
    Cosh,
    Tanh,
    Coth,
    Sin,
    Cos,
    Tan,
    Cot,
    Sqrt,
    Sqr,
    ArcSinh,
    ArcCosh,
    ArcTanh,
    ArcCoth,
    ArcSin,
    ArcCos,
    ArcTan,
    ArcCot,
    Heavy,
    Sgn,
    Frac,
    Exp,
    Abs,
    Trunc,
    Ln,
    Odd,
    Pred,
    Succ,
    Round,
    Int,
    Fac,
};

struct TFormulaNode {
    std::unique_ptr<TFormulaNode> Left;
    std::unique_ptr<TFormulaNode> Right;
    double LeftValue = 0;
    double RightValue = 0;
    TFormulaOperation Operation = TFormulaOperation::Constant;
};

// The root of a tree; the tree frees itself.
using TFormulaTree = std::unique_ptr<TFormulaNode>;

// Builds the tree of a formula text; throws EFormulaError with
// " WARNING : UNDECODABLE FORMULA " when the text cannot be decoded.
TFormulaTree CreateFormulaTree(const QString& text);
TFormulaTree CreateFormulaTree(std::string_view text);

// Evaluates the tree; throws EFormulaError on an evaluation error. The one-variable form
// sets y and z to 0.
double EvaluateFormulaTree(const TFormulaNode& root, double x);
double EvaluateFormulaTree(const TFormulaNode& root, double x, double y, double z);

// Frees a tree (resetting the root does the same).
void FreeFormulaTree(TFormulaTree& root);

// Builds and evaluates in one step without throwing: the value, or the error text.
struct TFormulaResult {
    std::optional<double> value;
    QString error;
};
TFormulaResult EvaluateFormulaText(const QString& text, double x, double y = 0, double z = 0);

// A formula field is set unless it is empty or the identity "x".
bool IsFormulaSet(const QString& formula);

}  // namespace orvane
