#pragma once

#include <array>
#include <cstddef>

namespace pelmora {

// The bits of a CV value, one byte.
inline constexpr int BitCount = 8;

// A value taken apart into its eight bits, with the order in which the bits that are on get set.
struct BitSplit {
    std::array<int, BitCount> order{}; // the first setCount entries are bit numbers
    std::size_t setCount = 0;

    constexpr void set(int bit) { order[setCount++] = bit; }
};

} // namespace pelmora
