// The window's scenarios on the web front end, in a browser engine (Chromium, Firefox or
// WebKit); runs under Node.js.

#include "WebScenarioDriver.h"
#include "forms/Language.h"
#include "tests/scenarios/ScenarioRunner.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(char*, scenario_locale, (), {
    const text = process.env.PELMORA_LOCALE || "";
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

int main(int argc, char** argv) {
    // The browser speaks PELMORA_LOCALE when it is set; the tables' texts are looked up in the
    // same language.
    const std::unique_ptr<char, decltype(&std::free)> locale(scenario_locale(), &std::free);
    if (*locale)
        forms::UseLanguages({locale.get()});
    const int status =
        RunScenarioFiles(argc, argv, [] { return std::make_unique<WebScenarioDriver>(); });
    WebScenarioDriver::Stop();
    return status;
}
