#pragma once

#include <memory>

namespace forms {

// The toolkit's application object and event loop; one per program, created first.
class Application {
public:
    Application(int& argc, char** argv);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Runs the event loop until the last window is unloaded or End() is called.
    int Run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace forms
