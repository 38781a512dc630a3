/*
 * Evaluates a watch's edit condition against the raw value of the watch it names. It combines a
 * first comparison with an optional second one.
 */
#include "polling/EditPermission.h"

namespace orvane {

namespace {

enum TCondition { kEqual = 0, kLarger = 1, kSmaller = 2, kNotEqual = 3 };

// Unknown condition codes give false. Equal also holds when the value is -1, so a first condition
// of Equal with -1 allows editing for any r.
bool Compare(int condition, int r, int value) {
    switch (condition) {
        case kEqual:
            return r == value || value == -1;
        case kLarger:
            return r > value;
        case kSmaller:
            return r < value;
        case kNotEqual:
            return r != value;
        default:
            return false;
    }
}

}  // namespace

bool EditConditionHolds(const TSetData& record, int r) {
    const int first = record.limitEditingFirstCondition;
    const bool firstHolds = Compare(first, r, record.limitEditingFirstValue);
    const int second = record.limitEditingSecondCondition;
    // The second comparison counts only when both conditions are Larger or Smaller; otherwise the
    // first decides alone.
    if ((first != kLarger && first != kSmaller) || (second != kLarger && second != kSmaller))
        return firstHolds;
    const bool secondHolds = Compare(second, r, record.limitEditingSecondValue);
    // With Larger first the two are ORed, with Smaller first they are ANDed. First Larger 10 and
    // second Smaller 3 holds for r = 11 or r = 2; first Smaller 10 and second Larger 3 holds for 4
    // to 9.
    return first == kLarger ? firstHolds || secondHolds : firstHolds && secondHolds;
}

}  // namespace orvane
