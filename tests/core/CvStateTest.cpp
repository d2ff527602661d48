/*
 * Checks CvState's arithmetic and text rules one case at a time. Initialise must zero CV_Value and
 * give bit n the weight 1 << n, and ApplyBit then adds or takes off that weight, so the tests call
 * Initialise before any ApplyBit. SplitValue is checked over all of 0 to 255, by rebuilding each
 * value from its falling bit order, and on named cases. CheckEntry runs over a parameterised table
 * of texts, each with its expected kind and value, where only ASCII digit text naming at most 255
 * gives a Value and no text gives Empty. IsDigitKey takes character codes and must accept only '0'
 * to '9'.
 */
#include "core/CvState.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace pelmora {
namespace {

using Kind = EntryResult::Kind;

// CV_Value starts at 77 so the test sees Initialise reset it, not merely find it already 0.
TEST(CvStateTest, InitialiseFillsWeightsAndZeroesValue) {
    CvState state;
    state.CV_Value = 77;
    state.Initialise();
    EXPECT_EQ(state.CV_Value, 0);
    for (int bit = 0; bit < BitCount; ++bit)
        EXPECT_EQ(state.BitWeight[static_cast<std::size_t>(bit)], 1 << bit) << "bit " << bit;
}

TEST(CvStateTest, ApplyBitAddsAndTakesOffWeights) {
    CvState state;
    state.Initialise();
    // Each row applies to the running value: bit 7 on gives 128, bit 0 on adds 1 for 129, and bit
    // 7 off takes 128 back, leaving 1.
    for (const auto& [bit, checked, value] :
         std::vector<std::tuple<int, bool, int>>{{7, true, 128}, {0, true, 129}, {7, false, 1}}) {
        state.ApplyBit(bit, checked);
        EXPECT_EQ(state.CV_Value, value) << "bit " << bit << (checked ? " on" : " off");
    }
}

// CV_Value is set directly, without Initialise, so values that no bit pattern yields, such as
// -255, are covered too.
TEST(CvStateTest, ValueTextIsPlainDecimal) {
    CvState state;
    for (const auto& [value, text] : std::vector<std::pair<std::int16_t, std::string>>{
             {0, "0"}, {7, "7"}, {255, "255"}, {-3, "-3"}, {-255, "-255"}}) {
        state.CV_Value = value;
        EXPECT_EQ(state.ValueText(), text);
    }
}

// Leaving a leftover value and taking every bit off again passes through negative values and
// ends at 0 minus the leftover: the arithmetic stays exact in 16 bits.
TEST(CvStateTest, ApplyBitGoesNegativeWithoutWrapping) {
    CvState state;
    state.Initialise();
    // No bit was on after Initialise, so each call subtracts its weight: 0 - (1 + 2 + ... + 128) =
    // -255.
    for (int bit = 0; bit < BitCount; ++bit)
        state.ApplyBit(bit, false);
    EXPECT_EQ(state.CV_Value, -255);
}

// Only the first setCount entries of order belong to the split, and they must fall strictly from
// one to the next.
TEST(CvStateTest, SplitValueRebuildsEveryValueFromBitSevenDown) {
    for (int value = 0; value <= 255; ++value) {
        const BitSplit split = CvState::SplitValue(static_cast<std::int16_t>(value));
        int rebuilt = 0;
        for (std::size_t i = 0; i < split.setCount; ++i) {
            if (i > 0) {
                EXPECT_GT(split.order[i - 1], split.order[i]) << "value " << value;
            }
            rebuilt |= 1 << split.order[i];
        }
        // Strictly falling bit numbers cannot repeat one, so each bit of the value is set once.
        EXPECT_EQ(rebuilt, value);
    }
}

TEST(CvStateTest, SplitValueNamedCases) {
    struct Case {
        int value;
        std::vector<int> order;
    };
    // The case for 0 expects setCount 0, so the compared range is empty.
    for (const auto& [value, order] : std::vector<Case>{{0, {}},
                                                        {1, {0}},
                                                        {2, {1}},
                                                        {128, {7}},
                                                        {129, {7, 0}},
                                                        {130, {7, 1}},
                                                        {255, {7, 6, 5, 4, 3, 2, 1, 0}}}) {
        const BitSplit split = CvState::SplitValue(static_cast<std::int16_t>(value));
        // Entries of order past setCount are not compared.
        EXPECT_EQ(std::vector<int>(split.order.begin(), split.order.begin() + split.setCount),
                  order)
            << "value " << value;
    }
}

// The name becomes the test's suffix through the naming lambda below, and PrintTo prints it in
// place of the raw text when a case fails.
struct EntryCase {
    const char* name;
    std::string text;
    EntryResult expected;

    friend void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }
};

class CheckEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(CheckEntryTest, Classifies) {
    EXPECT_EQ(CvState::CheckEntry(GetParam().text), GetParam().expected)
        << "text \"" << GetParam().text << "\"";
}

// Any character other than an ASCII digit, whether a sign, a space, a point or a digit of another
// script, gives OutOfRange with value 0, as does digit text above 255; leading zeros still parse,
// so "007" gives 7.
INSTANTIATE_TEST_SUITE_P(
    Entries, CheckEntryTest,
    testing::Values(EntryCase{"empty", "", {Kind::Empty, 0}},
                    EntryCase{"zero", "0", {Kind::Value, 0}},
                    EntryCase{"zeros", "000", {Kind::Value, 0}},
                    EntryCase{"leadingZeros", "007", {Kind::Value, 7}},
                    EntryCase{"top", "255", {Kind::Value, 255}},
                    EntryCase{"justAbove", "256", {Kind::OutOfRange, 0}},
                    EntryCase{"largest", "999", {Kind::OutOfRange, 0}},
                    EntryCase{"longDigits", "99999999999", {Kind::OutOfRange, 0}},
                    EntryCase{"negative", "-1", {Kind::OutOfRange, 0}},
                    EntryCase{"letter", "1a", {Kind::OutOfRange, 0}},
                    EntryCase{"leadingSpace", " 12", {Kind::OutOfRange, 0}},
                    EntryCase{"spaces", "   ", {Kind::OutOfRange, 0}},
                    EntryCase{"plus", "+5", {Kind::OutOfRange, 0}},
                    EntryCase{"point", "1.5", {Kind::OutOfRange, 0}},
                    EntryCase{"arabicIndicDigits", "\u0661\u0662", {Kind::OutOfRange, 0}},
                    EntryCase{"fullwidthDigit", "\uff17", {Kind::OutOfRange, 0}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// '/' and ':' are the codes just below '0' and just above '9'; the loop adds control keys,
// punctuation, a letter and two codes beyond ASCII.
TEST(CvStateTest, IsDigitKeyAcceptsExactlyTheAsciiDigits) {
    EXPECT_TRUE(CvState::IsDigitKey('0'));
    EXPECT_TRUE(CvState::IsDigitKey('9'));
    EXPECT_FALSE(CvState::IsDigitKey('/'));
    EXPECT_FALSE(CvState::IsDigitKey(':'));
    for (const int code : {0, 8, 13, 27, int{' '}, int{'-'}, int{'.'}, int{'a'}, 0x660, 0xff10})
        EXPECT_FALSE(CvState::IsDigitKey(code)) << "code " << code;
}

} // namespace
} // namespace pelmora
