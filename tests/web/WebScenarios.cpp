// The window's scenarios on the web front end, in headless Chromium; runs under Node.js.

#include "WebScenarioDriver.h"
#include "tests/scenarios/ScenarioRunner.h"

int main(int argc, char** argv) {
    const int status =
        RunScenarioFiles(argc, argv, [] { return std::make_unique<WebScenarioDriver>(); });
    WebScenarioDriver::Stop();
    return status;
}
