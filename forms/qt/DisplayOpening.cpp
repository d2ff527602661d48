#include "DisplayOpening.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace forms {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;

// Qt's only fatal message while the application object is made is the one for a platform plugin
// that could not start, which on a desktop system means no display.
void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("pelmora: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
        std::_Exit(1);
    }
    const std::scoped_lock lock(heldLock);
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

// Where XWayland offers an X display beside Wayland, as GNOME and KDE Plasma do, the window goes
// on X: there it opens centred and the window manager's title bar honours its fixed border, which
// a Wayland client cannot ask for. A platform the user chose is left alone.
void ChoosePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
}

} // namespace

DisplayOpening::DisplayOpening() : previous_(qInstallMessageHandler(Hold)) {
    ChoosePlatform();
}

DisplayOpening::~DisplayOpening() {
    qInstallMessageHandler(previous_);
    const std::scoped_lock lock(heldLock);
    for (const HeldMessage& message : held)
        qt_message_output(message.type,
                          QMessageLogContext(message.file.constData(), message.line,
                                             message.function.constData(),
                                             message.category.constData()),
                          message.text);
    held.clear();
}

} // namespace forms
