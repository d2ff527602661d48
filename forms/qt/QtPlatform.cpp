/*
 * Implements the platform calls with Qt. A form comes as a QtForm, and a message is a modal
 * QMessageBox over the active window. The user's languages are read from the environment, and beep
 * and quit go through the application object.
 */
#include "../Language.h"
#include "../Platform.h"
#include "QtForm.h"
#include "Text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>

namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<qt::QtForm>(spec);
}

void ShowMessage(const Message& message) {
    // Any style other than Critical shows the warning icon.
    const auto icon =
        message.style == MsgBoxStyle::Critical ? QMessageBox::Critical : QMessageBox::Warning;
    QMessageBox box(icon, QString::fromStdString(message.title),
                    QString::fromStdString(message.prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    // Ours rather than Qt's translations, which the program does not load.
    box.button(QMessageBox::Ok)->setText(qt::ToQString(Tr(N_("OK"))));
    // exec runs a local event loop and returns only once the box is dismissed.
    box.exec();
}

std::vector<std::string> UserLanguages() {
    return LanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
}

void Beep() {
    QApplication::beep();
}

void Quit() {
    QCoreApplication::quit();
}

} // namespace forms::platform
