#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace forms {

// A control's name as a template argument, so that the compiler can look it up in a window's
// table: Control<"cmdExit">.
template <std::size_t N> struct ControlName {
    char text[N]{};

    // NOLINTNEXTLINE(google-explicit-constructor): written as a plain string literal
    consteval ControlName(const char (&name)[N]) { std::copy_n(name, N, text); }

    constexpr std::string_view View() const { return {text, N - 1}; }
};

} // namespace forms
