// Calculate mode: the bit boxes build the value; "Clear" takes it back to 0.

#include "MainWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Steps = QList<int>; // bit boxes to toggle, in order

// Each private slot is run as a test by QtTest, and a slot ending in _data supplies the rows for
// the slot of the same name without it.
class CalculateModeTest : public QObject {
    Q_OBJECT

private slots:
    void bitBoxesShowTheValue_data();
    void bitBoxesShowTheValue();
    void spaceTogglesTheFocusedBox();
    void clearTakesBitsOffInAscendingOrder();
    void clearWithNothingTickedChangesNothing();
    void valueBoxIgnoresTyping();
};

void CalculateModeTest::bitBoxesShowTheValue_data() {
    QTest::addColumn<Steps>("clicks");
    QTest::addColumn<QStringList>("texts");
    // Bit n weighs 2 to the power n: ticking 7 gives 128, then 0 adds 1 for 129, and unticking 7
    // leaves 1.
    QTest::newRow("7, 0, then 7 off") << Steps{7, 0, 7} << QStringList{"128", "129", "1"};
    // Each box adds the next power of two, so after bit n the value is 2 to the power n+1, less 1,
    // ending at 255.
    QTest::newRow("all eight") << Steps{0, 1, 2, 3, 4, 5, 6, 7}
                               << QStringList{"1", "3", "7", "15", "31", "63", "127", "255"};
    QTest::newRow("on and off again") << Steps{4, 4} << QStringList{"16", "0"};
}

// Every change shows the new value at once; CV_Value stays the sum of the ticked weights.
void CalculateModeTest::bitBoxesShowTheValue() {
    QFETCH(Steps, clicks);
    QFETCH(QStringList, texts);
    MainWindow w;
    // Called before the clicks because valueTexts is compared whole at the end, against one text
    // per click.
    w.forget();
    for (const int bit : clicks) {
        w.click(w.bit(bit));
        // Checked after every click, so a wrong sum fails at the step where it appears rather than
        // only at the end.
        QCOMPARE(w.state().CV_Value, w.checkedMask());
        QCOMPARE(w.value()->text(), QString::number(w.checkedMask()));
    }
    QCOMPARE(w.valueTexts, texts);
    QCOMPARE(w.beeps, 0);
}

void CalculateModeTest::spaceTogglesTheFocusedBox() {
    MainWindow w;
    w.bit(5)->setFocus();
    // Space on the focused box toggles it as a click does: 32 is bit 5's weight, and a second
    // press takes it back to 0.
    w.press(w.bit(5), Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("32"));
    w.press(w.bit(5), Qt::Key_Space);
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
    QCOMPARE(w.checkedMask(), 0);
}

void CalculateModeTest::clearTakesBitsOffInAscendingOrder() {
    MainWindow w;
    for (const int bit : {7, 1, 0})
        w.click(w.bit(bit));
    QCOMPARE(w.value()->text(), QStringLiteral("131"));
    w.forget();
    w.click(w.button(QStringLiteral("cmdClear")));
    // An untick of bit n shows as -(n+1), so -1, -2, -8 are bits 0, 1 and 7 in ascending order;
    // 131 minus 1, 2 and 128 gives 130, 128 and 0.
    QCOMPARE(w.bitChanges, (std::vector<int>{-1, -2, -8}));
    QCOMPARE(w.valueTexts, (QStringList{"130", "128", "0"}));
    QCOMPARE(w.checkedMask(), 0);
    QCOMPARE(w.state().CV_Value, 0);
}

void CalculateModeTest::clearWithNothingTickedChangesNothing() {
    MainWindow w;
    w.forget();
    w.click(w.button(QStringLiteral("cmdClear")));
    // With no box ticked, Clear records no change and no new text, and the box keeps "0".
    QVERIFY(w.bitChanges.empty());
    QVERIFY(w.valueTexts.isEmpty());
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
}

// The box is read-only: digits change nothing, anything else is refused with a beep.
void CalculateModeTest::valueBoxIgnoresTyping() {
    MainWindow w;
    w.click(w.bit(2));
    w.click(w.value());
    w.type(QStringLiteral("12"));
    QCOMPARE(w.value()->text(), QStringLiteral("4"));
    QCOMPARE(w.beeps, 0);
    w.type(QStringLiteral("x"));
    QCOMPARE(w.value()->text(), QStringLiteral("4"));
    QCOMPARE(w.beeps, 1);
    // CV_Value is still 4, bit 2's weight, so typing reached neither the text nor the value.
    QCOMPARE(w.state().CV_Value, 4);
}

// Builds a main() that creates the application object the window needs and runs every test slot.
QTEST_MAIN(CalculateModeTest)
#include "CalculateModeTest.moc"
