/*
 * Drives a real frmMain for the tests. The constructor replaces the forms library's message-box
 * and beep hooks with recorders (unless real messages are wanted), shows the form, waits for it to
 * become active, and attaches recorders to the value box and the eight bit boxes. Each accessor
 * searches the visible top-level frmMain by object name on every call. The input helpers post real
 * mouse and key events, and apply maps each UserAction kind onto them. differences then compares
 * the widgets, the form's state and the recorded history with a WindowModel.
 */
#include "MainWindow.h"

#include "forms/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

MainWindow::MainWindow(bool realMessages) : realMessages_(realMessages) {
    // The hooks go in before the form is made and shown, so anything the form reports while
    // starting up is already recorded.
    if (!realMessages_) {
        forms::SetMsgBoxFunction([this](const forms::Message& m) { messages.push_back(m); });
        forms::SetBeepFunction([this] { ++beeps; });
    }
    form_ = std::make_unique<frmMain>();
    form_->Show();
    QWidget& w = window();
    w.activateWindow();
    // Focus-dependent checks need an active window; if it never becomes active, this only warns
    // and the test carries on.
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("the window did not become active");
    // These connections are made after Show, so texts and ticks set while the form was built are
    // not recorded.
    QObject::connect(value(), &QLineEdit::textChanged,
                     [this](const QString& text) { valueTexts << text; });
    // Bit 0 ticked records 0 and unticked records -1. Using -(i + 1) keeps an untick of bit 0
    // distinct from its tick.
    for (int i = 0; i < 8; ++i)
        QObject::connect(bit(i), &QCheckBox::toggled,
                         [this, i](bool on) { bitChanges.push_back(on ? i : -(i + 1)); });
}

MainWindow::~MainWindow() {
    // The form goes first, while the recorders still point at this object, and only then are the
    // hooks emptied.
    form_.reset();
    forms::SetMsgBoxFunction({});
    forms::SetBeepFunction({});
}

// This needs the form visible. When no visible frmMain is found, qFatal ends the test run.
QWidget& MainWindow::window() const {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmMain") && top->isVisible())
            return *top;
    qFatal("frmMain is not shown");
}

// Names are built from the index, for example 3 gives "chkBit(3)". find stops the run if no such
// control exists.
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
    // The click lands at the centre of the widget, in the widget's own coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void MainWindow::press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
}

void MainWindow::type(const QString& text) {
    QTest::keyClicks(value(), text);
}

void MainWindow::typeCharacter(QWidget* target, char32_t c) {
    // Codes 8, 13 and 27 become their own keys. Other ASCII characters use their upper-case code
    // as the key, for example 'a' (97) becomes Qt::Key_A (65). Anything else keeps Key_unknown,
    // and only the text carries the character.
    int key = Qt::Key_unknown;
    if (c == 8)
        key = Qt::Key_Backspace;
    else if (c == 13)
        key = Qt::Key_Return;
    else if (c == 27)
        key = Qt::Key_Escape;
    else if (c < 128)
        key = QChar(static_cast<char16_t>(c)).toUpper().unicode();
    const QString character = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
    // The events go straight to target, whether or not it has the focus.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

bool MainWindow::endsTheProgram(QWidget& window, const std::function<void()>& action) {
    bool timedOut = false;
    // Queued with a zero delay, the action runs inside exec below rather than before it.
    QTimer::singleShot(0, &window, action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    // If nothing quits the loop, the watchdog ends it after 5000 ms and marks the attempt as timed
    // out.
    watchdog.start(5000);
    const int status = QApplication::exec();
    return status == 0 && !timedOut && !window.isVisible();
}

void MainWindow::chooseMode(int index) {
    click(option(index));
}

void MainWindow::evaluate(const QString& entry) {
    // The mode is switched only when Determine is not already selected.
    if (!option(1)->isChecked())
        chooseMode(1);
    click(value());
    // Select-all then Delete empties the box, so entry replaces the old text instead of being
    // added to it.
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

void MainWindow::apply(const UserAction& action) {
    using Kind = UserAction::Kind;
    switch (action.kind) {
    case Kind::ClickBit:
        click(bit(action.index));
        break;
    case Kind::ClickOption:
        click(option(action.index));
        break;
    case Kind::ClickValue:
        click(value());
        // End moves the cursor to the end, so a following Type appends.
        press(value(), Qt::Key_End);
        break;
    case Kind::Type:
        // Only the first code point is sent. An empty text sends 0, which has no key of its own.
        typeCharacter(value(), action.text.toUcs4().value(0));
        break;
    case Kind::Paste:
        QApplication::clipboard()->setText(action.text);
        // Ctrl+A before Ctrl+V makes the paste replace the whole text. The clipboard is shared by
        // the whole process.
        press(value(), Qt::Key_A, Qt::ControlModifier);
        press(value(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Kind::Evaluate:
        click(button(QStringLiteral("cmdEvaluate")));
        break;
    case Kind::Clear:
        click(button(QStringLiteral("cmdClear")));
        break;
    }
}

QString MainWindow::differences(const WindowModel& model) const {
    QStringList found;
    // Each failed check adds its own description. The descriptions are joined with "; " at the
    // end.
    const auto expect = [&](bool same, const QString& what) {
        if (!same)
            found << what;
    };
    int modelMask = 0;
    // This turns the model's eight flags into a mask, for example bits 7 and 1 give 130.
    for (int i = 0; i < 8; ++i)
        modelMask |= model.bits[static_cast<std::size_t>(i)] ? 1 << i : 0;
    const bool calculate = model.mode == WindowModel::Mode::Calculate;
    // Both option buttons are checked, so a state with both or neither selected also counts as a
    // mismatch.
    expect(option(0)->isChecked() == calculate && option(1)->isChecked() == !calculate,
           QStringLiteral("mode"));
    expect(checkedMask() == modelMask,
           QStringLiteral("boxes %1, expected %2").arg(checkedMask()).arg(modelMask));
    expect(value()->text() == model.text,
           QStringLiteral("value box \"%1\", expected \"%2\"").arg(value()->text(), model.text));
    expect(value()->isReadOnly() == model.readOnly(), QStringLiteral("read-only state"));
    expect(button(QStringLiteral("cmdEvaluate"))->isEnabled() == model.evaluateEnabled(),
           QStringLiteral("Evaluate enabled state"));
    expect(valueHasFocus() == model.valueFocused, QStringLiteral("value box focus %1, expected %2")
                                                      .arg(valueHasFocus())
                                                      .arg(model.valueFocused));
    expect(state().CV_Value == model.cvValue,
           QStringLiteral("CV_Value %1, expected %2").arg(state().CV_Value).arg(model.cvValue));
    expect(
        messages == model.messages,
        QStringLiteral("messages %1, expected %2").arg(messages.size()).arg(model.messages.size()));
    expect(beeps == model.beeps,
           QStringLiteral("beeps %1, expected %2").arg(beeps).arg(model.beeps));
    if (calculate) {
        // The invariant of Calculate mode, whatever the model says.
        expect(state().CV_Value == checkedMask() &&
                   value()->text() == QString::number(checkedMask()),
               QStringLiteral("value out of step with the ticked boxes"));
    }
    return found.join(QStringLiteral("; "));
}
