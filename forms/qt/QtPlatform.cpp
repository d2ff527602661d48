#include "../Platform.h"
#include "QtForm.h"

#include <QApplication>
#include <QMessageBox>

namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<qt::QtForm>(spec);
}

void ShowMessage(const Message& message) {
    const auto icon =
        message.style == MsgBoxStyle::Critical ? QMessageBox::Critical : QMessageBox::Warning;
    QMessageBox box(icon, QString::fromStdString(message.title),
                    QString::fromStdString(message.prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.exec();
}

void Beep() {
    QApplication::beep();
}

void Quit() {
    QCoreApplication::quit();
}

} // namespace forms::platform
