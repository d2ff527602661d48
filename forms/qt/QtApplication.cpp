#include "../Application.h"

#include "DisplayOpening.h"
#include "PelmoraIdentity.h"

#include <QApplication>

namespace forms {

struct Application::Impl {
    QApplication app;
    Impl(int& argc, char** argv) : app(argc, argv) {
        // The desktop matches windows to the installed desktop entry by these (the Wayland
        // app id, the X11 WM_CLASS); the version is the one the package and metainfo carry.
        QApplication::setApplicationName(QString::fromUtf8(pelmora::ProductName));
        QApplication::setApplicationVersion(QString::fromUtf8(pelmora::FileVersion));
        QApplication::setOrganizationDomain(QString::fromUtf8(pelmora::OrganizationDomain));
        QApplication::setDesktopFileName(QString::fromUtf8(pelmora::ApplicationId));
    }
};

Application::Application(int& argc, char** argv) {
    const DisplayOpening opening;
    impl_ = std::make_unique<Impl>(argc, argv);
}

Application::~Application() = default;

int Application::Run() {
    return QApplication::exec();
}

} // namespace forms
