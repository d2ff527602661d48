#pragma once

#include "ControlSpec.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace forms {

// A window as its description states it: fixed single border, no minimise or maximise button,
// centred on the screen it opens on.
struct FormSpec {
    std::string_view name{};
    std::string_view caption{};
    int clientWidth = 0;  // twips
    int clientHeight = 0; // twips
    double fontSize = 8.25;
    // XPM image data. A Windows program shows its own icon resource instead, which the build
    // draws from the same image.
    const char* const* icon = nullptr;
    std::span<const ControlSpec> controls{};
};

// A control's identity at run time: the position of its row in FormSpec::controls.
using ControlId = std::size_t;

// Twips are 1/1440 inch, 15 to a logical pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;
constexpr int ToPixels(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

} // namespace forms
