// The window's scenarios on the Qt front end.

#include "QtScenarioDriver.h"
#include "ScenarioRunner.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunScenarioFiles(argc, argv, [] { return std::make_unique<QtScenarioDriver>(); });
}
