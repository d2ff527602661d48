#include "Scenario.h"

#include <stdexcept>

namespace {

std::vector<std::string> splitWords(const std::string& line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            const auto end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error("line " + std::to_string(number) + ": unclosed quote");
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const auto end = line.find_first_of(" \t\r", i);
            words.push_back(line.substr(i, end == std::string::npos ? end : end - i));
            i = end == std::string::npos ? line.size() : end;
        }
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
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (line.compare(start, 9, "scenario ") == 0) {
            auto name = line.substr(start + 9);
            name.erase(name.find_last_not_of(" \t\r") + 1);
            scenarios.push_back({name, {}});
            continue;
        }
        if (scenarios.empty())
            throw std::runtime_error("line " + std::to_string(number) + ": no scenario begun");
        scenarios.back().steps.push_back({number, splitWords(line, number)});
    }
    return scenarios;
}

std::pair<std::string, int> SplitControlName(std::string_view control) {
    const auto open = control.find('(');
    if (open == std::string_view::npos || control.back() != ')')
        return {std::string(control), -1};
    return {std::string(control.substr(0, open)),
            std::stoi(std::string(control.substr(open + 1, control.size() - open - 2)))};
}
