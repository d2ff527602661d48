#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace forms {

// The program's translations, compiled in from po/ by the build: one row of translations per
// message, one column per language. An empty translation falls back to the message itself.
struct Catalogue {
    std::span<const std::string_view> languages; // "de", "pt_BR": as the catalogues are named
    std::span<const std::string_view> messages;  // the English texts, sorted
    std::span<const std::string_view> translations;

    std::string_view Translation(std::size_t message, std::size_t language) const {
        return translations[message * languages.size() + language];
    }
};

// Defined by the source the build generates from the catalogues.
const Catalogue& ProgramCatalogue();

} // namespace forms
