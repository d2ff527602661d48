#include "CvState.h"

#include <algorithm>
#include <utility>

namespace pelmora {

void CvState::Initialise() {
    CV_Value = 0;
    BitWeight = {1, 2, 4, 8, 16, 32, 64, 128};
}

void CvState::ApplyBit(int bit, bool checked) {
    const auto weight = BitWeight.at(static_cast<std::size_t>(bit));
    CV_Value = static_cast<std::int16_t>(checked ? CV_Value + weight : CV_Value - weight);
}

BitSplit CvState::SplitValue(std::int16_t value) {
    // A greedy descent over fixed weights; bit 0 is whatever is left over.
    static constexpr std::array<std::pair<std::int16_t, int>, 7> steps{
        {{128, 7}, {64, 6}, {32, 5}, {16, 4}, {8, 3}, {4, 2}, {2, 1}}};
    BitSplit split;
    auto rest = value;
    for (const auto& [weight, bit] : steps) {
        if (rest - weight >= 0) {
            split.set(bit);
            rest = static_cast<std::int16_t>(rest - weight);
        }
    }
    if (rest == 1)
        split.set(0);
    return split;
}

EntryResult CvState::CheckEntry(std::string_view text) {
    if (text.empty())
        return {EntryResult::Kind::Empty, 0};
    // Only plain ASCII digits make a number; anything pasted in besides them (a sign, a space, a
    // point, a letter, a digit from another script) is as unusable as a number out of range.
    const bool digitsOnly =
        std::all_of(text.begin(), text.end(), [](char c) { return IsDigitKey(c); });
    if (!digitsOnly)
        return {EntryResult::Kind::OutOfRange, 0};
    int number = 0;
    for (const char c : text) {
        number = number * 10 + (c - '0');
        if (number > MaxValue)
            return {EntryResult::Kind::OutOfRange, 0};
    }
    return {EntryResult::Kind::Value, static_cast<std::int16_t>(number)};
}

} // namespace pelmora
