// CheckEntry and the key rule over every string of up to three characters drawn from all of
// Latin-1 and a set of characters beyond it, against oracles written independently here.

#include "core/CvState.h"
#include "tests/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

std::vector<char32_t> alphabet() {
    std::vector<char32_t> characters;
    characters.reserve(0x100);
    for (char32_t c = 0; c < 0x100; ++c)
        characters.push_back(c);
    // Digits of other scripts, look-alikes and invisible characters.
    for (const char32_t c : {U'\u0660', U'\u0669', U'\u06f5', U'\u0966', U'\uff10', U'\uff19',
                             U'\u2070', U'\u2075', U'\u2080', U'\u2460', U'\u2212', U'\u200b',
                             U'\ufeff', U'\u3000', U'\U0001D7CE', U'\U0001F600'})
        characters.push_back(c);
    return characters;
}

// The value the text names when it is one to three ASCII digits, else -1 (-2 for no text).
int oracle(const std::u32string& text) {
    if (text.empty())
        return -2;
    int number = 0;
    for (const char32_t c : text) {
        if (c < U'0' || c > U'9')
            return -1;
        number = number * 10 + static_cast<int>(c - U'0');
    }
    return number <= 255 ? number : -1;
}

EntryResult expected(const std::u32string& text) {
    const int number = oracle(text);
    if (number == -2)
        return {EntryResult::Kind::Empty, 0};
    if (number == -1)
        return {EntryResult::Kind::OutOfRange, 0};
    return {EntryResult::Kind::Value, static_cast<std::int16_t>(number)};
}

TEST(ExhaustiveEntryTest, CheckEntryOverEveryShortString) {
    const auto characters = alphabet();
    std::vector<std::string> encoded;
    encoded.reserve(characters.size());
    for (const char32_t c : characters)
        encoded.push_back(Utf8(c));
    long checked = 0;
    long mismatches = 0;
    const auto check = [&](const std::u32string& text, const std::string& bytes) {
        ++checked;
        if (CvState::CheckEntry(bytes) != expected(text) && ++mismatches <= 10)
            ADD_FAILURE() << "text of " << text.size() << " characters, bytes \"" << bytes << "\"";
    };
    check(U"", "");
    for (std::size_t a = 0; a < characters.size(); ++a) {
        check({characters[a]}, encoded[a]);
        for (std::size_t b = 0; b < characters.size(); ++b) {
            const std::string ab = encoded[a] + encoded[b];
            check({characters[a], characters[b]}, ab);
            for (std::size_t c = 0; c < characters.size(); ++c)
                check({characters[a], characters[b], characters[c]}, ab + encoded[c]);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked << " strings";
}

TEST(ExhaustiveEntryTest, KeyRuleOverEveryCharacter) {
    for (char32_t c = 0; c <= 0x10ffff; ++c) {
        const bool digit = c >= U'0' && c <= U'9';
        if (CvState::IsDigitKey(static_cast<int>(c)) != digit)
            FAIL() << "code " << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace pelmora
