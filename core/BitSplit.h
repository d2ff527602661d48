#pragma once

#include <array>
#include <cstddef>

namespace pelmora {

// A value taken apart into its eight bits, with the order in which the bits that are on get set.
struct BitSplit {
    static constexpr std::size_t BitCount = 8;

    std::array<bool, BitCount> on{};   // indexed by bit number
    std::array<int, BitCount> order{}; // the first setCount entries are bit numbers
    std::size_t setCount = 0;

    constexpr void set(int bit) {
        on[static_cast<std::size_t>(bit)] = true;
        order[setCount++] = bit;
    }
};

} // namespace pelmora
