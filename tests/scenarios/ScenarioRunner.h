#pragma once

#include "Scenario.h"
#include "ScenarioDriver.h"

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Runs each scenario on a fresh window from makeDriver and reports every step that fails.
// Returns the number of scenarios that failed.
class ScenarioRunner {
public:
    using DriverFactory = std::function<std::unique_ptr<ScenarioDriver>()>;

    ScenarioRunner(DriverFactory makeDriver, std::ostream& out)
        : makeDriver_(std::move(makeDriver)), out_(out) {}

    int Run(const std::vector<Scenario>& scenarios);

private:
    // An empty result is a pass; otherwise what was expected and what was found.
    std::string Perform(ScenarioDriver& driver, const Scenario::Step& step);
    std::string Expect(ScenarioDriver& driver, const std::vector<std::string>& words);
    static std::string ExpectState(ScenarioDriver& driver, const std::vector<std::string>& words);
    static std::string ExpectLayout(ScenarioDriver& driver);
    static std::string ExpectWindow(ScenarioDriver& driver);

    DriverFactory makeDriver_;
    std::ostream& out_;
};

// The command line of a front end's scenario program: runs the scenario files named, or the
// table on standard input, and returns the exit status.
int RunScenarioFiles(int argc, char** argv, const ScenarioRunner::DriverFactory& makeDriver);
