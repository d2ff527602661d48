#include "../Application.h"

#include <QApplication>

namespace forms {

struct Application::Impl {
    QApplication app;
    Impl(int& argc, char** argv) : app(argc, argv) {}
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

Application::~Application() = default;

int Application::Run() {
    return QApplication::exec();
}

} // namespace forms
