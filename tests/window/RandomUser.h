#pragma once

#include "WindowModel.h"

#include <random>

// Picks what a user does next, at random from a seed: ticks, mode changes, clicks into the value
// box, typed and pasted characters (digits mostly, but control characters and characters from
// beyond ASCII too), "Evaluate" and "Clear".
class RandomUser {
public:
    explicit RandomUser(unsigned seed) : rng_(seed) {}

    UserAction next(const WindowModel& model);

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QString character();

    std::mt19937 rng_;
};
