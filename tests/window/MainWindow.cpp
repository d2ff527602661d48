#include "MainWindow.h"

#include "forms/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

MainWindow::MainWindow(bool realMessages) : realMessages_(realMessages) {
    if (!realMessages_) {
        forms::SetMsgBoxFunction([this](const forms::Message& m) { messages.push_back(m); });
        forms::SetBeepFunction([this] { ++beeps; });
    }
    form_ = std::make_unique<frmMain>();
    form_->Show();
    QWidget& w = window();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("the window did not become active");
    QObject::connect(value(), &QLineEdit::textChanged,
                     [this](const QString& text) { valueTexts << text; });
    for (int i = 0; i < 8; ++i)
        QObject::connect(bit(i), &QCheckBox::toggled,
                         [this, i](bool on) { bitChanges.push_back(on ? i : -(i + 1)); });
}

MainWindow::~MainWindow() {
    form_.reset();
    forms::SetMsgBoxFunction({});
    forms::SetBeepFunction({});
}

QWidget& MainWindow::window() const {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmMain") && top->isVisible())
            return *top;
    qFatal("frmMain is not shown");
}

QCheckBox* MainWindow::bit(int index) const {
    return find<QCheckBox>(QStringLiteral("chkBit(%1)").arg(index));
}
QRadioButton* MainWindow::option(int index) const {
    return find<QRadioButton>(QStringLiteral("optFunction(%1)").arg(index));
}
QLineEdit* MainWindow::value() const {
    return find<QLineEdit>(QStringLiteral("txtCV_Value"));
}
QGroupBox* MainWindow::frame() const {
    return find<QGroupBox>(QStringLiteral("Frame1"));
}
QPushButton* MainWindow::button(const QString& name) const {
    return find<QPushButton>(name);
}
QLabel* MainWindow::label(const QString& name) const {
    return find<QLabel>(name);
}

void MainWindow::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void MainWindow::press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
}

void MainWindow::type(const QString& text) {
    QTest::keyClicks(value(), text);
}

void MainWindow::chooseMode(int index) {
    click(option(index));
}

void MainWindow::evaluate(const QString& entry) {
    if (!option(1)->isChecked())
        chooseMode(1);
    click(value());
    value()->selectAll();
    press(value(), Qt::Key_Delete);
    type(entry);
    click(button(QStringLiteral("cmdEvaluate")));
}

void MainWindow::forget() {
    messages.clear();
    beeps = 0;
    valueTexts.clear();
    bitChanges.clear();
}

int MainWindow::checkedMask() const {
    int mask = 0;
    for (int i = 0; i < 8; ++i)
        if (bit(i)->isChecked())
            mask |= 1 << i;
    return mask;
}

bool MainWindow::valueHasFocus() const {
    return QApplication::focusWidget() == value();
}
