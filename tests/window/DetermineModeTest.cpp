// Determine mode: switching modes, the value box's key rule and focus handling, "Evaluate" and
// its two messages.

#include "MainWindow.h"

#include "forms/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using Bits = QList<int>;

namespace {
// Frame titles of the two modes; switchingSetsUpEachMode tells the modes apart by them.
const QString Calculate = QStringLiteral("Check the boxes to set the bits");
const QString Determine = QStringLiteral("Enter the CV value to evaluate (0-255)");
// Object names that button() looks the two buttons up by.
const QString Evaluate = QStringLiteral("cmdEvaluate");
const QString Clear = QStringLiteral("cmdClear");

// Expected answer to an empty entry, compared whole against what the window recorded in messages.
forms::Message required() {
    return {"Enter a value between 0 and 255", forms::MsgBoxStyle::Exclamation,
            "CV Value Required"};
}
// Expected answer to any non-empty entry that is not a number from 0 to 255, pasted junk included;
// it carries the critical icon rather than the exclamation one.
forms::Message outOfRange() {
    return {"CV Value MUST be between 0 and 255", forms::MsgBoxStyle::Critical,
            "Value Out of Range"};
}
} // namespace

// Lets forms::Message go into a QTest data column and come out through QFETCH.
Q_DECLARE_METATYPE(forms::Message)

class DetermineModeTest : public QObject {
    Q_OBJECT

private slots:
    // Each private slot is one test, and a slot ending in _data gives the rows for its namesake.
    void switchingSetsUpEachMode();
    void choosingTheSelectedModeAgainChangesNothing();
    void roundTripFromCalculateModeEndsAtZero();
    void evaluateThenCalculateModeEndsAtZero();
    void evaluateTicksTheBitsOfTheEntry_data();
    void evaluateTicksTheBitsOfTheEntry();
    void badEntriesAreAnswered_data();
    void badEntriesAreAnswered();
    void realMessageBoxIsModalWithOneOkButton();
    void keyRule_data();
    void keyRule();
    void keyRuleOverEveryLatin1CharacterAndBeyond();
    void editingKeysAndShortcutsStillWork();
    void valueBoxHoldsThreeCharacters();
    void focusBackInTheValueBoxClearsTheBits();
    void clearEmptiesAndFocusesTheValueBox();
    void tickingByHandChangesNoValue();
};

void DetermineModeTest::switchingSetsUpEachMode() {
    MainWindow w;
    // Bit 6 makes CV_Value 64 before the switch, so the check below shows Determine mode clears
    // the boxes but leaves the value as it was.
    w.click(w.bit(6));
    w.chooseMode(1);
    QCOMPARE(w.frame()->title(), Determine);
    QVERIFY(w.button(Evaluate)->isEnabled());
    QVERIFY(!w.value()->isReadOnly());
    QCOMPARE(w.value()->text(), QString());
    QVERIFY(w.valueHasFocus());
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.state().CV_Value, 64); // left as it was

    // Back in Calculate mode the value restarts at 0 and the box shows it, with no message on
    // either switch.
    w.chooseMode(0);
    QCOMPARE(w.frame()->title(), Calculate);
    QVERIFY(!w.button(Evaluate)->isEnabled());
    QVERIFY(w.value()->isReadOnly());
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
    QVERIFY(!w.valueHasFocus());
    QCOMPARE(w.state().CV_Value, 0);
    QVERIFY(w.messages.empty());
}

// A stray click on the current mode keeps the user's boxes and entry.
void DetermineModeTest::choosingTheSelectedModeAgainChangesNothing() {
    MainWindow w;
    w.click(w.bit(3));
    // Mode 0 is the one chosen when the window opens, and the bit 3 tick (8) must survive picking
    // it again.
    w.chooseMode(0);
    QCOMPARE(w.checkedMask(), 8);
    QCOMPARE(w.value()->text(), QStringLiteral("8"));

    w.chooseMode(1);
    w.type(QStringLiteral("42"));
    // Picking Determine a second time keeps the typed "42" instead of emptying the box as the
    // first switch did.
    w.chooseMode(1);
    QCOMPARE(w.value()->text(), QStringLiteral("42"));
}

void DetermineModeTest::roundTripFromCalculateModeEndsAtZero() {
    MainWindow w;
    w.click(w.bit(7));
    w.click(w.bit(0));
    QCOMPARE(w.value()->text(), QStringLiteral("129"));
    w.chooseMode(1);
    w.chooseMode(0);
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
    // Bit 0 alone gives "1" rather than 130, so the running value restarted at 0 with the round
    // trip instead of going on from 129.
    w.click(w.bit(0));
    QCOMPARE(w.value()->text(), QStringLiteral("1"));
}

// The boxes Evaluate ticked are taken off the leftover value one by one on the way back, so the
// value box passes through what that arithmetic gives before it settles at "0".
void DetermineModeTest::evaluateThenCalculateModeEndsAtZero() {
    MainWindow w;
    // Evaluate ticks bit 1 and then bit 0, while CV_Value stays 0 in Determine mode.
    w.evaluate(QStringLiteral("3"));
    QCOMPARE(w.checkedMask(), 3);
    w.forget();
    w.chooseMode(0);
    // Going back unticks bit 0 (0 - 1 = -1), then bit 1 (-1 - 2 = -3), and only then does the box
    // show "0".
    QCOMPARE(w.valueTexts, (QStringList{"-1", "-3", "0"}));
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.state().CV_Value, 0);
}

void DetermineModeTest::evaluateTicksTheBitsOfTheEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Bits>("order");
    // Rows list the bits in the order Evaluate ticks them, highest first: 130 is 128 + 2, so bits
    // 7 then 1, and 0 ticks none.
    QTest::newRow("0") << "0" << Bits{};
    QTest::newRow("1") << "1" << Bits{0};
    QTest::newRow("2") << "2" << Bits{1};
    QTest::newRow("130") << "130" << Bits{7, 1};
    QTest::newRow("255") << "255" << Bits{7, 6, 5, 4, 3, 2, 1, 0};
    // Leading zeros are allowed: "007" is 7, and the box keeps the entry as it was typed.
    QTest::newRow("007") << "007" << Bits{2, 1, 0};
}

void DetermineModeTest::evaluateTicksTheBitsOfTheEntry() {
    QFETCH(QString, entry);
    QFETCH(Bits, order);
    MainWindow w;
    w.chooseMode(1);
    w.type(entry);
    // Called after typing so that bitChanges holds only the ticks Evaluate makes, compared in
    // order.
    w.forget();
    w.click(w.button(Evaluate));
    QCOMPARE(Bits(w.bitChanges.begin(), w.bitChanges.end()), order);
    QCOMPARE(w.value()->text(), entry);
    QVERIFY(w.messages.empty());
    // After a good entry the focus has left the value box, with no message shown.
    QVERIFY(!w.valueHasFocus());
    QCOMPARE(w.state().CV_Value, 0); // not kept in step in Determine mode
}

void DetermineModeTest::badEntriesAreAnswered_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<forms::Message>("message");
    QTest::addColumn<QString>("textAfter");
    // Only an empty entry asks for a value, and every non-empty bad entry gets the out-of-range
    // message instead.
    QTest::newRow("empty") << "" << false << required() << "";
    QTest::newRow("256") << "256" << false << outOfRange() << "";
    QTest::newRow("999") << "999" << false << outOfRange() << "";
    // The pasted rows hold characters the key rule refuses when typed, so they can reach Evaluate
    // only through the clipboard.
    QTest::newRow("pasted -1") << "-1" << true << outOfRange() << "";
    QTest::newRow("pasted 1a") << "1a" << true << outOfRange() << "";
    // Three spaces count as a bad value, not as an empty entry, so they also get the out-of-range
    // message.
    QTest::newRow("pasted spaces") << "   " << true << outOfRange() << "";
}

// One message, then the entry (if any) is removed and the value box has the focus.
void DetermineModeTest::badEntriesAreAnswered() {
    QFETCH(QString, entry);
    QFETCH(bool, pasted);
    QFETCH(forms::Message, message);
    QFETCH(QString, textAfter);
    MainWindow w;
    w.chooseMode(1);
    if (pasted) {
        // Ctrl+V goes round the per-key rule; the check below confirms the entry went in
        // unchanged, and beeps is still 0 at the end.
        QApplication::clipboard()->setText(entry);
        w.press(w.value(), Qt::Key_V, Qt::ControlModifier);
    } else {
        w.type(entry);
    }
    QCOMPARE(w.value()->text(), entry);
    // Bit 4 is ticked by hand so the mask check after Evaluate shows that a bad entry also clears
    // ticked boxes.
    w.click(w.bit(4)); // a box ticked by hand goes too
    w.click(w.button(Evaluate));
    QCOMPARE(w.messages, std::vector<forms::Message>{message});
    QCOMPARE(w.value()->text(), textAfter);
    QVERIFY(w.valueHasFocus());
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.beeps, 0);
}

// The toolkit's own box: modal, the right title, text and icon, and nothing but OK.
void DetermineModeTest::realMessageBoxIsModalWithOneOkButton() {
    MainWindow w(/*realMessages=*/true);
    w.chooseMode(1);
    w.type(QStringLiteral("300"));
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool modal = false;
    // Evaluate's click blocks inside the modal box's own event loop, so this zero-delay timer runs
    // while the box is open; it stores what it sees in locals that are checked after the click
    // returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        modal = box->isModal();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QTest::keyClick(box, Qt::Key_Return); // Enter dismisses it
    });
    w.click(w.button(Evaluate));
    QVERIFY(modal);
    QCOMPARE(title, QStringLiteral("Value Out of Range"));
    QCOMPARE(text, QStringLiteral("CV Value MUST be between 0 and 255"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
    QCOMPARE(w.value()->text(), QString());
    // The window manager hands the activation back once the box is gone.
    w.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window()));
    // The value box holds the focus again once the real box has closed, just as it does after the
    // recorded messages.
    QVERIFY(w.valueHasFocus());
}

void DetermineModeTest::keyRule_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed"); // what the key types, empty for none
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("beeps");
    // clang-format off
    QTest::newRow("digit 0") << int(Qt::Key_0) << "0" << "102" << 0;
    QTest::newRow("digit 9") << int(Qt::Key_9) << "9" << "192" << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << "12" << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << "12" << 1;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << "12" << 1;
    QTest::newRow("point") << int(Qt::Key_Period) << "." << "12" << 1;
    QTest::newRow("slash") << int(Qt::Key_Slash) << "/" << "12" << 1;
    QTest::newRow("colon") << int(Qt::Key_Colon) << ":" << "12" << 1;
    // Key code 0 with an Arabic-Indic digit as its text: a digit, but not an ASCII one, so it is
    // refused.
    QTest::newRow("non-ASCII digit") << 0 << QStringLiteral("\u0663") << "12" << 1;
    // Backspace, Enter and Escape carry a control character as text here, and each is refused with
    // a beep, leaving "12".
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << "12" << 1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << "12" << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << "12" << 1;
    // Delete removes the "2" after the cursor without a beep, although its text is also a control
    // character.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << "1" << 0;
    // Keys that carry no text move the cursor without changing the text or beeping.
    QTest::newRow("Left") << int(Qt::Key_Left) << "" << "12" << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << "" << "12" << 0;
    // clang-format on
}

// Each key pressed with the cursor between "1" and "2".
void DetermineModeTest::keyRule() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, textAfter);
    QFETCH(int, beeps);
    MainWindow w;
    w.chooseMode(1);
    w.type(QStringLiteral("12"));
    // Left puts the cursor between "1" and "2" before the tested key arrives.
    w.press(w.value(), Qt::Key_Left);
    // Events are built by hand so each row's text travels with its key exactly as the data gives
    // it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(w.value(), &press);
    QApplication::sendEvent(w.value(), &release);
    QCOMPARE(w.value()->text(), textAfter);
    QCOMPARE(w.beeps, beeps);
    QVERIFY(w.messages.empty());
}

// Every character as a key event carrying its text: ASCII digits go in, every other character
// that types something is refused with one beep.
void DetermineModeTest::keyRuleOverEveryLatin1CharacterAndBeyond() {
    MainWindow w;
    w.chooseMode(1);
    std::vector<char32_t> characters;
    // All 256 Latin-1 code points, then six characters beyond them.
    characters.reserve(0x100);
    for (char32_t c = 0; c < 0x100; ++c)
        characters.push_back(c);
    // Non-ASCII digits, a minus sign, a zero-width space and a character outside the BMP, which
    // fromUcs4 turns into a surrogate pair.
    for (const char32_t c : {U'\u0663', U'\u0966', U'\uff17', U'\u2212', U'\u200b', U'\U0001F600'})
        characters.push_back(c);
    for (const char32_t c : characters) {
        // Each character starts from an empty box and a fresh beep count, so the checks see that
        // one event alone.
        w.value()->clear();
        w.forget();
        const QString text = QString::fromUcs4(&c, 1);
        // Key_unknown leaves the event's text as the only thing the key rule can judge the key by.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(w.value(), &press);
        const bool digit = c >= U'0' && c <= U'9';
        // Characters below 0x20, and 0x7f, type nothing and pass silently here, whereas in keyRule
        // Backspace, Enter and Escape beep with their real key codes.
        const bool control = c < 0x20 || c == 0x7f;
        QVERIFY2(
            w.value()->text() == (digit ? text : QString()),
            qPrintable(QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))));
        QVERIFY2(
            w.beeps == (digit || control ? 0 : 1),
            qPrintable(QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))));
    }
}

void DetermineModeTest::editingKeysAndShortcutsStillWork() {
    MainWindow w;
    w.chooseMode(1);
    w.type(QStringLiteral("123"));
    // Ctrl+A selects all, so the copy and the cut below take the whole of "123".
    w.press(w.value(), Qt::Key_A, Qt::ControlModifier); // select all
    w.press(w.value(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("123"));
    w.press(w.value(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.value()->text(), QString());
    // Undo brings back the text that was cut.
    w.press(w.value(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.value()->text(), QStringLiteral("123"));
    w.press(w.value(), Qt::Key_End);
    w.press(w.value(), Qt::Key_Left);
    // End, Left, Delete removes the last character, turning "123" into "12", and none of these
    // keys beeps.
    w.press(w.value(), Qt::Key_Delete);
    QCOMPARE(w.value()->text(), QStringLiteral("12"));
    QCOMPARE(w.beeps, 0);
}

void DetermineModeTest::valueBoxHoldsThreeCharacters() {
    MainWindow w;
    w.chooseMode(1);
    // The box takes three characters, enough for 255, so typing stops at "123".
    w.type(QStringLiteral("12345"));
    QCOMPARE(w.value()->text(), QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("98765"));
    w.value()->selectAll();
    // A paste over the selection is also cut to its first three characters.
    w.press(w.value(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.value()->text(), QStringLiteral("987"));
}

// Clicking back into the value box after Evaluate clears the boxes and keeps the entry.
void DetermineModeTest::focusBackInTheValueBoxClearsTheBits() {
    MainWindow w;
    // 130 is 128 + 2, so Evaluate ticks bits 7 and 1.
    w.evaluate(QStringLiteral("130"));
    QCOMPARE(w.checkedMask(), 130);
    w.click(w.value());
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.value()->text(), QStringLiteral("130"));
    // The window losing and regaining activation is no new focus for the value box.
    w.click(w.button(Evaluate));
    // Evaluate ticks the same two bits again and takes the focus away from the value box.
    QCOMPARE(w.checkedMask(), 130);
    w.value()->setFocus(Qt::ActiveWindowFocusReason);
    QCOMPARE(w.checkedMask(), 0); // it came from "Evaluate": a real move
}

void DetermineModeTest::clearEmptiesAndFocusesTheValueBox() {
    MainWindow w;
    // 77 is 64 + 8 + 4 + 1, so four boxes are ticked before Clear must remove them and the entry
    // too.
    w.evaluate(QStringLiteral("77"));
    w.click(w.button(Clear));
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.value()->text(), QString());
    QVERIFY(w.valueHasFocus());
    QVERIFY(w.messages.empty());
}

void DetermineModeTest::tickingByHandChangesNoValue() {
    MainWindow w;
    // Bit 1 makes CV_Value 2 in Calculate mode, and the switch to Determine clears the box but
    // keeps that 2.
    w.click(w.bit(1));
    w.chooseMode(1);
    w.type(QStringLiteral("5"));
    w.forget();
    // 7 on, 2 on, 7 off leaves only bit 2, a mask of 4, yet neither the value box nor CV_Value
    // follows the ticks.
    w.click(w.bit(7));
    w.click(w.bit(2));
    w.click(w.bit(7));
    QCOMPARE(w.checkedMask(), 4);
    QCOMPARE(w.value()->text(), QStringLiteral("5"));
    QVERIFY(w.valueTexts.isEmpty());
    QCOMPARE(w.state().CV_Value, 2);
}

// Builds a main() that creates the application object the window needs and runs every test slot.
QTEST_MAIN(DetermineModeTest)
#include "DetermineModeTest.moc"
