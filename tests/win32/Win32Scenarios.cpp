// The window's scenarios on the Win32 front end; runs under Windows or Wine.

#include "Win32ScenarioDriver.h"
#include "forms/Application.h"
#include "tests/scenarios/ScenarioRunner.h"

int main(int argc, char** argv) {
    forms::Application app(argc, argv);
    return RunScenarioFiles(argc, argv, [] { return std::make_unique<Win32ScenarioDriver>(); });
}
