/*
 * Reads scenario tables into Scenario values. ReadScenarios walks the stream line by line: each
 * `scenario NAME` line opens a new Scenario, and every other line that is not blank or a comment
 * becomes a Step of the last one. A Step keeps its line number, its trimmed text and the words
 * splitWords makes of the whole line. splitWords hands each backslash inside quotes to readEscape,
 * and both report trouble through lineError, so every error names its line. SplitControlName
 * parses the indexed control names the steps use.
 */
#include "Scenario.h"

#include "tests/Utf8.h"

#include <stdexcept>

namespace {

std::runtime_error lineError(int number, const std::string& what) {
    return std::runtime_error("line " + std::to_string(number) + ": " + what);
}

// One escape inside quotes, from the backslash at i; returns the index after it.
std::size_t readEscape(const std::string& line, std::size_t i, std::string& out, int number) {
    // Reads exactly count hex digits from the position given. A short substr, an empty run or any
    // non-hex digit is a "bad escape". This means "\x4" at the end of a line throws instead of
    // reading one digit.
    const auto hex = [&](std::size_t from, std::size_t count) {
        const std::string digits = line.substr(from, count);
        if (digits.empty() || digits.size() != count ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw lineError(number, "bad escape");
        return static_cast<char32_t>(std::stoul(digits, nullptr, 16));
    };
    // A backslash that is the last character of the line reads as kind '\0' and falls through to
    // "bad escape".
    const char kind = i + 1 < line.size() ? line[i + 1] : '\0';
    if (kind == '\\' || kind == '"') {
        out += kind;
        return i + 2;
    }
    if (kind == 'x') {
        out += Utf8(hex(i + 2, 2));
        return i + 4;
    }
    if (kind == 'u' && i + 2 < line.size() && line[i + 2] == '{') {
        const auto close = line.find('}', i + 3);
        if (close == std::string::npos || close - (i + 3) > 6)
            throw lineError(number, "bad escape");
        const char32_t c = hex(i + 3, close - (i + 3));
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw lineError(number, "no character " + line.substr(i, close + 1 - i));
        out += Utf8(c);
        return close + 1;
    }
    throw lineError(number, "bad escape");
}

// Words are split at blanks. Double quotes, anywhere in a word, keep blanks in it and take the
// escapes \\ \" \xNN and \u{N...}; "" alone is an empty word.
std::vector<std::string> splitWords(const std::string& line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    // Carriage return counts as a blank, so lines read from CRLF files split the same way.
    const auto blank = [&](std::size_t at) {
        return line[at] == ' ' || line[at] == '\t' || line[at] == '\r';
    };
    while (i < line.size()) {
        if (blank(i)) {
            ++i;
            continue;
        }
        std::string word;
        // A word runs to the next blank outside quotes. Quoted and unquoted parts join into one
        // word, so ab"c d"e reads as the single word "abc de".
        while (i < line.size() && !blank(i)) {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\')
                    i = readEscape(line, i, word, number);
                else
                    word += line[i++];
            }
            // The line ended inside quotes. The closing quote is required even when the quoted
            // part is empty.
            if (i >= line.size())
                throw lineError(number, "unclosed quote");
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace

std::vector<Scenario> ReadScenarios(std::istream& in) {
    std::vector<Scenario> scenarios;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // `start` is the first non-blank character. A '#' counts as a comment only there, so a '#'
        // later in a step stays part of it.
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        // Only the exact text "scenario " followed by a space starts a scenario. The rest of the
        // line, with trailing blanks trimmed, is the name, and it may be empty or hold blanks.
        if (line.compare(start, 9, "scenario ") == 0) {
            auto name = line.substr(start + 9);
            name.erase(name.find_last_not_of(" \t\r") + 1);
            scenarios.push_back({name, {}});
            continue;
        }
        // A step before the first scenario line has nowhere to go.
        if (scenarios.empty())
            throw lineError(number, "no scenario begun");
        auto text = line.substr(start);
        text.erase(text.find_last_not_of(" \t\r") + 1);
        // The line starts with a non-blank character, so splitWords always yields at least one
        // word. Runner code that reads words.front() depends on this.
        scenarios.back().steps.push_back({number, std::move(text), splitWords(line, number)});
    }
    return scenarios;
}

std::pair<std::string, int> SplitControlName(std::string_view control) {
    const auto open = control.find('(');
    // Without a '(' or a final ')', the name is returned whole with index -1.
    if (open == std::string_view::npos || control.back() != ')')
        return {std::string(control), -1};
    // The index is the text between the first '(' and the final ')'. For "chkBit(7)" that gives
    // {"chkBit", 7}. A bracket that holds no number, as in "a()", makes std::stoi throw.
    return {std::string(control.substr(0, open)),
            std::stoi(std::string(control.substr(open + 1, control.size() - open - 2)))};
}
