#include "../Application.h"

#include <emscripten.h>

namespace forms {

struct Application::Impl {};

Application::Application(int& /*argc*/, char** /*argv*/) : impl_(std::make_unique<Impl>()) {}

Application::~Application() = default;

// The page's own event loop runs the program from here on. The stack is left as it stands, so
// the window made in main lives as long as the page.
int Application::Run() {
    emscripten_exit_with_live_runtime();
    return 0;
}

} // namespace forms
