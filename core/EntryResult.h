#pragma once

#include <cstdint>

namespace pelmora {

// What the value box's text amounts to when "Evaluate" is pressed.
struct EntryResult {
    enum class Kind { Empty, OutOfRange, Value };

    Kind kind = Kind::Empty;
    std::int16_t value = 0; // 0 to 255, meaningful only for Kind::Value

    friend bool operator==(const EntryResult&, const EntryResult&) = default;
};

} // namespace pelmora
