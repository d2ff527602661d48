#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One scenario of the window's behaviour, read from a plain-text table that every front end's
// driver runs: a `scenario NAME` line, then one action or expectation a line.
struct Scenario {
    struct Step {
        int line = 0;
        std::string text; // as written
        // Split at blanks; double quotes keep blanks in a word and take the escapes \\ \"
        // \xNN and \u{N...} (a character by its code); "" is an empty word.
        std::vector<std::string> words;
    };
    std::string name;
    std::vector<Step> steps;
};

// Blank lines and lines starting with # are skipped. Throws std::runtime_error on a step that
// comes before the first scenario or has an unclosed quote.
std::vector<Scenario> ReadScenarios(std::istream& in);

// "chkBit(7)" is the name chkBit with index 7; a name without brackets has no index (-1).
std::pair<std::string, int> SplitControlName(std::string_view control);
