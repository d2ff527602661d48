// The window worked with the keyboard alone: every key goes to whatever has the focus, as a real
// keyboard's would.

#include "MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr int MaxTabs = 20;

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        qFatal("nothing has the focus");
    QTest::keyClick(focus, static_cast<Qt::Key>(code), modifiers);
}

// Tab (or Shift+Tab) until the named control has the focus.
bool tabTo(const QString& name, bool backwards = false) {
    for (int i = 0; i < MaxTabs && focusName() != name; ++i)
        key(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return focusName() == name;
}

void typeKeys(const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Runs action, which opens a modal message box, and dismisses the box with Enter once it has the
// focus. Returns the box's title, or an empty string if none came.
QString dismissWithEnter(MainWindow& w, const std::function<void()>& action) {
    QString title;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QWidget* focus = QApplication::focusWidget();
        if (!box || !focus || focus->window() != box)
            return;
        poll.stop();
        title = box->windowTitle();
        key(Qt::Key_Return);
    });
    poll.start(10);
    action();
    poll.stop();
    // A window manager gives the window back the activation when the box goes; the offscreen
    // platform has none, so do what it would.
    w.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&w.window()))
        qWarning("the window did not become active again");
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
        qWarning("nothing took the focus");
    return title;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void arrowsChangeTheMode_data();
    void arrowsChangeTheMode();
    void buttonsAnswerSpaceAndEnter_data();
    void buttonsAnswerSpaceAndEnter();
    void exitAnswersSpaceAndEnter_data();
    void exitAnswersSpaceAndEnter();
    void messageBoxesCloseWithEnter_data();
    void messageBoxesCloseWithEnter();
    void bothModesFromStartToFinish();
};

void KeyboardTest::arrowsChangeTheMode_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("to");
    QTest::newRow("Right, Calculate to Determine") << 0 << int(Qt::Key_Right) << 1;
    QTest::newRow("Down, Calculate to Determine") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("Left, Determine to Calculate") << 1 << int(Qt::Key_Left) << 0;
    QTest::newRow("Up, Determine to Calculate") << 1 << int(Qt::Key_Up) << 0;
    QTest::newRow("Left wraps round to Determine") << 0 << int(Qt::Key_Left) << 1;
    QTest::newRow("Right wraps round to Calculate") << 1 << int(Qt::Key_Right) << 0;
}

// An arrow on the selected option selects the other one and switches the mode; entering
// Determine mode then puts the focus in the value box.
void KeyboardTest::arrowsChangeTheMode() {
    QFETCH(int, from);
    QFETCH(int, arrow);
    QFETCH(int, to);
    MainWindow w;
    if (from == 1) {
        key(Qt::Key_Right);
        QVERIFY(tabTo(QStringLiteral("optFunction(1)"), true));
    }
    QCOMPARE(focusName(), QStringLiteral("optFunction(%1)").arg(from));
    key(arrow);
    QVERIFY(w.option(to)->isChecked());
    QVERIFY(!w.option(1 - to)->isChecked());
    QCOMPARE(w.button(QStringLiteral("cmdEvaluate"))->isEnabled(), to == 1);
    QCOMPARE(w.value()->isReadOnly(), to == 0);
    QCOMPARE(focusName(),
             to == 1 ? QStringLiteral("txtCV_Value") : QStringLiteral("optFunction(0)"));
}

void KeyboardTest::buttonsAnswerSpaceAndEnter_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("text");
    for (const auto& [name, code] :
         {std::pair{"Space", int(Qt::Key_Space)}, std::pair{"Return", int(Qt::Key_Return)},
          std::pair{"keypad Enter", int(Qt::Key_Enter)}}) {
        QTest::addRow("Evaluate, %s", name) << "cmdEvaluate" << code << 130 << "130";
        QTest::addRow("Clear, %s", name) << "cmdClear" << code << 0 << "";
    }
}

// Determine mode, "130" typed: the key on "Evaluate" ticks bits 7 and 1, on "Clear" empties it all.
void KeyboardTest::buttonsAnswerSpaceAndEnter() {
    QFETCH(QString, button);
    QFETCH(int, press);
    QFETCH(int, mask);
    QFETCH(QString, text);
    MainWindow w;
    key(Qt::Key_Right);
    typeKeys(QStringLiteral("130"));
    QVERIFY(tabTo(button, true));
    key(press, press == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(w.checkedMask(), mask);
    QCOMPARE(w.value()->text(), text);
    QVERIFY(w.messages.empty());
    QCOMPARE(w.beeps, 0);
}

void KeyboardTest::exitAnswersSpaceAndEnter_data() {
    QTest::addColumn<int>("press");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void KeyboardTest::exitAnswersSpaceAndEnter() {
    QFETCH(int, press);
    MainWindow w;
    QVERIFY(tabTo(QStringLiteral("cmdExit"), true));
    QVERIFY(MainWindow::endsTheProgram(w.window(), [press] {
        key(press, press == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }));
}

void KeyboardTest::messageBoxesCloseWithEnter_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty entry") << QString() << QStringLiteral("CV Value Required");
    QTest::newRow("out of range") << QStringLiteral("999") << QStringLiteral("Value Out of Range");
}

// Enter closes a real message box, and the focus is back in the value box, empty, for a new try.
void KeyboardTest::messageBoxesCloseWithEnter() {
    QFETCH(QString, entry);
    QFETCH(QString, title);
    MainWindow w(true);
    key(Qt::Key_Right);
    typeKeys(entry);
    QVERIFY(tabTo(QStringLiteral("cmdEvaluate"), true));
    QCOMPARE(dismissWithEnter(w, [] { key(Qt::Key_Return); }), title);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(focusName(), QStringLiteral("txtCV_Value"));
    QCOMPARE(w.value()->text(), QString());
}

// Both modes, start to finish, and out through "Exit", with nothing but keys.
void KeyboardTest::bothModesFromStartToFinish() {
    MainWindow w(true);
    // Calculate mode: tick bits 7 and 0 with Space.
    QCOMPARE(focusName(), QStringLiteral("optFunction(0)"));
    QVERIFY(tabTo(QStringLiteral("chkBit(7)"), true));
    key(Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("128"));
    QVERIFY(tabTo(QStringLiteral("chkBit(0)"), true));
    key(Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("129"));
    key(Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("128"));
    QVERIFY(tabTo(QStringLiteral("cmdClear"), true));
    key(Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
    QCOMPARE(w.checkedMask(), 0);

    // Determine mode: the arrow switches, the value is typed, Enter on "Evaluate".
    QVERIFY(tabTo(QStringLiteral("optFunction(0)"), true));
    key(Qt::Key_Right);
    QVERIFY(w.option(1)->isChecked());
    QCOMPARE(w.frame()->title(), QStringLiteral("Enter the CV value to evaluate (0-255)"));
    QCOMPARE(focusName(), QStringLiteral("txtCV_Value"));
    typeKeys(QStringLiteral("1x30"));
    QCOMPARE(w.value()->text(), QStringLiteral("130"));
    QVERIFY(tabTo(QStringLiteral("cmdEvaluate"), true));
    key(Qt::Key_Return);
    QCOMPARE(w.checkedMask(), 130);

    // Back into the value box, a value too large, its message closed with Enter.
    QVERIFY(tabTo(QStringLiteral("txtCV_Value")));
    QCOMPARE(w.checkedMask(), 0);
    key(Qt::Key_End);
    key(Qt::Key_Backspace, Qt::NoModifier); // refused like any other non-digit
    QCOMPARE(w.value()->text(), QStringLiteral("130"));
    key(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("256"));
    QVERIFY(tabTo(QStringLiteral("cmdEvaluate"), true));
    QCOMPARE(dismissWithEnter(w, [] { key(Qt::Key_Space); }), QStringLiteral("Value Out of Range"));
    QCOMPARE(focusName(), QStringLiteral("txtCV_Value"));
    QCOMPARE(w.value()->text(), QString());
    typeKeys(QStringLiteral("255"));
    QVERIFY(tabTo(QStringLiteral("cmdEvaluate"), true));
    key(Qt::Key_Space);
    QCOMPARE(w.checkedMask(), 255);

    // Calculate mode again, then "Exit" with Enter ends the program.
    QVERIFY(tabTo(QStringLiteral("optFunction(1)"), true));
    key(Qt::Key_Left);
    QVERIFY(w.option(0)->isChecked());
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
    QVERIFY(tabTo(QStringLiteral("chkBit(3)"), true));
    key(Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("8"));
    QVERIFY(tabTo(QStringLiteral("cmdExit")));
    QVERIFY(MainWindow::endsTheProgram(w.window(), [] { key(Qt::Key_Return); }));
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
