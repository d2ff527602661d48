#pragma once

#include "BitSplit.h"
#include "EntryResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// The calculator's state and all arithmetic on CV values. Arithmetic is 16-bit signed throughout.
class CvState {
public:
    static constexpr std::int16_t MaxValue = 255;

    std::int16_t CV_Value = 0;
    std::array<std::int16_t, BitCount> BitWeight{};

    void Initialise();
    void Reset() { CV_Value = 0; }

    // Adds or takes off the bit's weight.
    void ApplyBit(int bit, bool checked);

    std::string ValueText() const { return std::to_string(CV_Value); }

    static BitSplit SplitValue(std::int16_t value);
    static EntryResult CheckEntry(std::string_view text);
    static bool IsDigitKey(int code) { return code >= '0' && code <= '9'; }
};

} // namespace pelmora
