// The core's operations on their own, without a window.

#include "core/CvState.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

using pelmora::CvState;

// Sets bits 0 to 7 in turn, then clears them in turn, so CV_Value climbs 1, 3, 7 ... 255 and falls
// back to 0 without leaving the byte.
void ApplyBit(benchmark::State& s) {
    CvState state;
    state.Initialise();
    int bit = 0;
    bool on = true;
    for (auto _ : s) {
        state.ApplyBit(bit, on);
        benchmark::DoNotOptimize(state.CV_Value);
        if (++bit == pelmora::BitCount) {
            bit = 0;
            on = !on;
        }
    }
}
BENCHMARK(ApplyBit);

void SplitValue(benchmark::State& s) {
    std::int16_t value = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(CvState::SplitValue(value));
        // The mask turns 256 back into 0, which keeps every input within 0 to 255.
        value = static_cast<std::int16_t>((value + 1) & 0xff);
    }
}
BENCHMARK(SplitValue);

void CheckEntry(benchmark::State& s) {
    // One entry for each outcome: Empty for "", Value for 0, 130 and 255, and OutOfRange for 256
    // (above MaxValue) and for the non-digit 1a.
    static constexpr std::array<std::string_view, 6> entries{"", "0", "130", "255", "256", "1a"};
    std::size_t i = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(CvState::CheckEntry(entries[i]));
        i = (i + 1) % entries.size();
    }
}
BENCHMARK(CheckEntry);

void IsDigitKey(benchmark::State& s) {
    int code = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(CvState::IsDigitKey(code));
        // Cycles the codes 0 to 127, so both the ten digit codes and the other codes come up.
        code = (code + 1) & 0x7f;
    }
}
BENCHMARK(IsDigitKey);

void ValueText(benchmark::State& s) {
    CvState state;
    state.Initialise();
    for (auto _ : s) {
        benchmark::DoNotOptimize(state.ValueText());
        state.CV_Value = static_cast<std::int16_t>((state.CV_Value + 1) & 0xff);
    }
}
BENCHMARK(ValueText);

} // namespace

BENCHMARK_MAIN();
