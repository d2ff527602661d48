// The window as it opens: layout, fonts, start state, keyboard order, and how it ends.

#include "MainWindow.h"

#include "forms/table/FormSpec.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void controlsFollowTheDescription_data();
    void controlsFollowTheDescription();
    void layoutInPixels_data();
    void layoutInPixels();
    void windowIsFixedAndCentred();
    void startsInCalculateMode();
    void tooltipsAndCreditLine();
    void applicationFontIsKept();
    void tabMovesInTabIndexOrder();
    void exitEndsTheEventLoop_data();
    void exitEndsTheEventLoop();
};

// Gives one row per control in the description table, named by its display name and carrying its
// position in the table.
void StartupTest::controlsFollowTheDescription_data() {
    QTest::addColumn<int>("row");
    const auto& controls = frmMain::Description().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QTest::newRow(forms::DisplayName(controls[i]).c_str()) << static_cast<int>(i);
    }
}

// Every control of the table exists under its name, in its container, at its place in pixels,
// with its font and start state.
void StartupTest::controlsFollowTheDescription() {
    QFETCH(int, row);
    const forms::ControlSpec& spec = frmMain::Description().controls[static_cast<std::size_t>(row)];
    MainWindow w;
    const QString name = QString::fromStdString(forms::DisplayName(spec));
    QWidget* widget = w.find(name);

    // A control with an empty container sits directly in the window, whose object name is frmMain.
    const QString container =
        spec.container.empty() ? QStringLiteral("frmMain")
                               : QString::fromUtf8(spec.container.data(),
                                                   static_cast<qsizetype>(spec.container.size()));
    QCOMPARE(widget->parentWidget()->objectName(), container);
    // The table is in twips, and ToPixels turns each edge and size into pixels before the
    // comparison.
    QCOMPARE(widget->geometry(), QRect(forms::ToPixels(spec.left), forms::ToPixels(spec.top),
                                       forms::ToPixels(spec.width), forms::ToPixels(spec.height)));
    QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
    // The size is compared exactly as the table gives it, for example 14.25 points for the value
    // box and its label.
    QCOMPARE(widget->font().pointSizeF(), spec.fontSize);
    QCOMPARE(widget->font().bold(), spec.bold);
    QVERIFY(!widget->font().italic() && !widget->font().underline() && !widget->font().strikeOut());
    QCOMPARE(widget->isEnabled(), spec.enabled);
    // Only checkable buttons, the check boxes and the options, have a start value to compare.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        QCOMPARE(button->isChecked(), spec.value);
}

// The same layout checked against pixel figures worked out by hand, so a slip in the twips
// conversion or in the table itself shows.
void StartupTest::layoutInPixels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // At 15 twips to the pixel, the table's 480, 360, 2415 and 255 twips give 32, 24, 161 and 17.
    QTest::newRow("optFunction(0)") << "optFunction(0)" << QRect(32, 24, 161, 17);
    QTest::newRow("optFunction(1)") << "optFunction(1)" << QRect(216, 24, 161, 17);
    QTest::newRow("Frame1") << "Frame1" << QRect(16, 64, 593, 153);
    QTest::newRow("chkBit(7)") << "chkBit(7)" << QRect(16, 40, 65, 25);
    // chkBit(0) stands at 240 + 7 × 1080 = 7800 twips, which is 520 pixels.
    QTest::newRow("chkBit(0)") << "chkBit(0)" << QRect(520, 40, 65, 25);
    // A top of 1480 twips is 98.67 pixels, so the conversion rounds to the nearest pixel and gives
    // 99.
    QTest::newRow("lblCV_Value") << "lblCV_Value" << QRect(16, 99, 97, 25);
    QTest::newRow("txtCV_Value") << "txtCV_Value" << QRect(112, 96, 57, 33);
    QTest::newRow("cmdEvaluate") << "cmdEvaluate" << QRect(192, 96, 185, 33);
    QTest::newRow("cmdClear") << "cmdClear" << QRect(392, 96, 185, 33);
    QTest::newRow("cmdExit") << "cmdExit" << QRect(512, 232, 81, 33);
    QTest::newRow("lblCredit") << "lblCredit" << QRect(32, 248, 273, 17);
}

void StartupTest::layoutInPixels() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    MainWindow w;
    QCOMPARE(w.find(name)->geometry(), geometry);
}

void StartupTest::windowIsFixedAndCentred() {
    MainWindow w;
    QWidget& window = w.window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Pelmora"));
    // 625 × 284 is the client area of 9375 × 4260 twips at 15 twips to the pixel.
    QCOMPARE(window.size(), QSize(625, 284));
    // A minimum size equal to the maximum size keeps the window from being resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const auto flags = window.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    const QRect screen = window.screen()->availableGeometry();
    // One pixel either way is allowed, since an odd difference in size cannot be halved exactly.
    QVERIFY2(qAbs(window.geometry().center().x() - screen.center().x()) <= 1, "not centred across");
    QVERIFY2(qAbs(window.geometry().center().y() - screen.center().y()) <= 1, "not centred down");
}

void StartupTest::startsInCalculateMode() {
    MainWindow w;
    QVERIFY(w.option(0)->isChecked());
    QVERIFY(!w.option(1)->isChecked());
    QCOMPARE(w.frame()->title(), QStringLiteral("Check the boxes to set the bits"));
    // The box shows "0" because Form_Load writes it over the "255" stored in the table.
    QCOMPARE(w.value()->text(), QStringLiteral("0"));
    QVERIFY(w.value()->isReadOnly());
    QCOMPARE(w.value()->maxLength(), 3);
    QCOMPARE(w.value()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(w.value()->inputMethodHints(), Qt::ImhDigitsOnly);
    QCOMPARE(w.checkedMask(), 0);
    QVERIFY(!w.button(QStringLiteral("cmdEvaluate"))->isEnabled());
    QVERIFY(w.button(QStringLiteral("cmdClear"))->isEnabled());
    QCOMPARE(w.state().CV_Value, 0);
    // Each weight is 2 to the power of its bit's index.
    QCOMPARE(w.state().BitWeight, (std::array<std::int16_t, 8>{1, 2, 4, 8, 16, 32, 64, 128}));
    // At start, the focus is on the first control in tab order that can take it, optFunction(0) at
    // tab index 1.
    QCOMPARE(QApplication::focusWidget(), w.option(0));
}

void StartupTest::tooltipsAndCreditLine() {
    MainWindow w;
    QCOMPARE(w.option(0)->toolTip(),
             QStringLiteral(" Set the individual bits to calculate the CV value "));
    QCOMPARE(w.option(1)->toolTip(),
             QStringLiteral(" Enter the CV value to determine the indivdual bits "));
    QCOMPARE(w.button(QStringLiteral("cmdExit"))->toolTip(), QStringLiteral(" Exit the program "));
    QCOMPARE(w.label(QStringLiteral("lblCredit"))->text(),
             QStringLiteral("Pelmora v1.0 \u00a9 2026 The Pelmora authors"));
    QCOMPARE(w.label(QStringLiteral("lblCV_Value"))->text(), QStringLiteral("CV Value:"));
}

// The window borrows the application font while it is built; message boxes and tooltips made
// afterwards still get the application's own.
void StartupTest::applicationFontIsKept() {
    const QFont before = QApplication::font();
    MainWindow w;
    QCOMPARE(QApplication::font(), before);
    // A label made after the window is built shows whether new widgets still get the application
    // font.
    QCOMPARE(QLabel().font(), before);
}

// Tab walks the controls that take the focus in tab index order and wraps round.
void StartupTest::tabMovesInTabIndexOrder() {
    MainWindow w;
    // Tab indices 2, 3, 4 and 15 are missing from this list: the unchecked option, the frame, the
    // disabled Evaluate button and the credit label. After cmdExit at 16, Tab wraps back to
    // optFunction(0).
    const QStringList calculate{"optFunction(0)", "cmdClear",  "txtCV_Value", "chkBit(0)",
                                "chkBit(1)",      "chkBit(2)", "chkBit(3)",   "chkBit(4)",
                                "chkBit(5)",      "chkBit(6)", "chkBit(7)",   "cmdExit",
                                "optFunction(0)"};
    QStringList seen{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < calculate.size(); ++i) {
        // Each Tab is pressed on whichever control has the focus at that moment.
        w.press(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, calculate);
}

void StartupTest::exitEndsTheEventLoop_data() {
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("mode");
    QTest::newRow("Exit, Calculate mode") << true << 0;
    QTest::newRow("Exit, Determine mode") << true << 1;
    // The close box is tried only in Calculate mode.
    QTest::newRow("title bar close box") << false << 0;
}

void StartupTest::exitEndsTheEventLoop() {
    QFETCH(bool, byButton);
    QFETCH(int, mode);
    MainWindow w;
    if (mode == 1)
        w.chooseMode(1);
    // Ending is tried with bit 3 ticked rather than from the bare start state.
    w.click(w.bit(3));
    QWidget* window = &w.window();
    QVERIFY(MainWindow::endsTheProgram(*window, [&] {
        if (byButton)
            w.click(w.button(QStringLiteral("cmdExit")));
        else
            window->close();
    }));
    // Ending asks the user nothing, so no message is recorded.
    QVERIFY(w.messages.empty());
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
