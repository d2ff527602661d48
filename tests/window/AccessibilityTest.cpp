// What a screen reader learns of the window: every control's role, name, description and states,
// in either mode, and what the message boxes say.

#include "MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The states a reader announces, as short words, in a fixed order.
QStringList stateWords(const QAccessible::State& state) {
    // Collects only five of the state flags, in the order the rows spell them, so a checked,
    // focused option yields "checked focusable focused"; any other flag Qt sets is ignored, and a
    // row can neither require nor forbid it.
    QStringList words;
    if (state.checked)
        words << "checked";
    if (state.disabled)
        words << "disabled";
    if (state.readOnly)
        words << "read-only";
    if (state.focusable)
        words << "focusable";
    if (state.focused)
        words << "focused";
    return words;
}

// Only the ASCII fields go through here: control, description and state lists; names use fromUtf8
// instead because the credit line holds the © sign.
QString words(const char* list) {
    return QString::fromLatin1(list);
}

// One row per control, checked once in each mode; a null name marks the frame, whose name changes
// with the mode.
struct Row {
    const char* control;
    QAccessible::Role role;
    const char* name;
    const char* description;
    const char* calculateStates; // right after start
    const char* determineStates; // after "Determine CV Bits" was chosen
};

// The frame's caption in each mode, chosen in everyControl_data wherever a row's name is null.
constexpr const char* CalculateFrame = "Check the boxes to set the bits";
constexpr const char* DetermineFrame = "Enter the CV value to evaluate (0-255)";

// All seventeen controls. Options and "Exit" carry their tooltips as description, the way Qt
// fills a description that was not set.
const Row rows[] = {
    {"optFunction(0)", QAccessible::RadioButton, "Calculate CV Value",
     " Set the individual bits to calculate the CV value ", "checked focusable focused",
     "focusable"},
    {"optFunction(1)", QAccessible::RadioButton, "Determine CV Bits",
     " Enter the CV value to determine the indivdual bits ", "focusable", "checked focusable"},
    {"Frame1", QAccessible::Grouping, nullptr, "", "", ""},
    {"chkBit(7)", QAccessible::CheckBox, "Bit 7", "weight 128", "focusable", "focusable"},
    {"chkBit(6)", QAccessible::CheckBox, "Bit 6", "weight 64", "focusable", "focusable"},
    {"chkBit(5)", QAccessible::CheckBox, "Bit 5", "weight 32", "focusable", "focusable"},
    {"chkBit(4)", QAccessible::CheckBox, "Bit 4", "weight 16", "focusable", "focusable"},
    {"chkBit(3)", QAccessible::CheckBox, "Bit 3", "weight 8", "focusable", "focusable"},
    {"chkBit(2)", QAccessible::CheckBox, "Bit 2", "weight 4", "focusable", "focusable"},
    {"chkBit(1)", QAccessible::CheckBox, "Bit 1", "weight 2", "focusable", "focusable"},
    {"chkBit(0)", QAccessible::CheckBox, "Bit 0", "weight 1", "focusable", "focusable"},
    {"lblCV_Value", QAccessible::StaticText, "CV Value:", "", "read-only", "read-only"},
    {"txtCV_Value", QAccessible::EditableText, "CV Value:", "", "read-only focusable",
     "focusable focused"},
    {"cmdEvaluate", QAccessible::Button, "Evaluate", "", "disabled focusable", "focusable"},
    {"cmdClear", QAccessible::Button, "Clear", "", "focusable", "focusable"},
    {"cmdExit", QAccessible::Button, "Exit", " Exit the program ", "focusable", "focusable"},
    {"lblCredit", QAccessible::StaticText, "Pelmora v1.0 \u00a9 2026 The Pelmora authors", "",
     "read-only", "read-only"},
};

// Ends the whole run with qFatal instead of returning null, so every caller dereferences the
// result without a check.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("%s has no accessible interface", qPrintable(object->objectName()));
    return iface;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControl_data();
    void everyControl();
    void windowIsNamedByItsCaption();
    void valueBoxIsLabelledByItsLabel();
    void stateChangesAreSeen();
    void messageBoxesSpeak_data();
    void messageBoxesSpeak();
};

void AccessibilityTest::everyControl_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("states");
    // Every row is added twice, as "Calculate, chkBit(7)" and "Determine, chkBit(7)"; the
    // seventeen rows give thirty-four cases.
    for (const int mode : {0, 1}) {
        for (const Row& row : rows) {
            // For example, Frame1 in mode 1 is expected to be named "Enter the CV value to
            // evaluate (0-255)".
            const char* name = row.name ? row.name : (mode == 0 ? CalculateFrame : DetermineFrame);
            QTest::addRow("%s, %s", mode == 0 ? "Calculate" : "Determine", row.control)
                << mode << words(row.control) << static_cast<int>(row.role)
                << QString::fromUtf8(name) << words(row.description)
                << words(mode == 0 ? row.calculateStates : row.determineStates);
        }
    }
}

void AccessibilityTest::everyControl() {
    QFETCH(int, mode);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, states);
    // A new window for each case, so focus and checked states left by one case never reach the
    // next.
    MainWindow w;
    // The mode is switched before anything is read, so determineStates are compared against the
    // window after chooseMode(1) has run.
    if (mode == 1)
        w.chooseMode(1);
    QAccessibleInterface* iface = accessible(w.find(control));
    QCOMPARE(static_cast<int>(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // Compared as one joined string, so the order, any extra state and any missing state all fail
    // the case.
    QCOMPARE(stateWords(iface->state()).join(' '), states);
    // Reachable from the window, as a reader walks the tree.
    QAccessibleInterface* top = iface;
    // Climbs parent links until it meets the window's own object or runs out; if the chain ends
    // anywhere else, the compare below fails, showing that the control cannot be reached from the
    // window.
    while (top->parent() && top->object() != &w.window())
        top = top->parent();
    QCOMPARE(top->object(), &w.window());
}

void AccessibilityTest::windowIsNamedByItsCaption() {
    MainWindow w;
    QAccessibleInterface* iface = accessible(&w.window());
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Pelmora"));
}

// The label stands for the value box: a reader names the box by it and can tell the relation.
void AccessibilityTest::valueBoxIsLabelledByItsLabel() {
    MainWindow w;
    QLabel* label = w.label(QStringLiteral("lblCV_Value"));
    // The buddy link is what the accessible Label and Labelled relations checked below are
    // expected to come from.
    QCOMPARE(label->buddy(), w.value());
    QCOMPARE(label->text(), QStringLiteral("CV Value:")); // nothing visible changed
    bool labelled = false;
    for (const auto& [other, relation] : accessible(w.value())->relations(QAccessible::Label))
        labelled = labelled || other->object() == label;
    QVERIFY(labelled);
    bool labels = false;
    for (const auto& [other, relation] : accessible(label)->relations(QAccessible::Labelled))
        labels = labels || other->object() == w.value();
    QVERIFY(labels);
    // The value is read as the box's text.
    w.click(w.bit(7));
    // Bit 7 alone carries weight 128, so a single click on it from the start must read "128".
    QCOMPARE(accessible(w.value())->text(QAccessible::Value), QStringLiteral("128"));
}

// What changes as the user works shows in the states at once.
void AccessibilityTest::stateChangesAreSeen() {
    MainWindow w;
    w.evaluate(QStringLiteral("130"));
    QStringList checked;
    // Walks from bit 7 down so the names come in the same order as the expected list; 130 is 128 +
    // 2, which sets bits 7 and 1 only.
    for (int bit = 7; bit >= 0; --bit)
        if (accessible(w.bit(bit))->state().checked)
            checked << accessible(w.bit(bit))->text(QAccessible::Name);
    QCOMPARE(checked, (QStringList{"Bit 7", "Bit 1"}));
    // Evaluate starts disabled in Calculate mode according to the rows; after an evaluation it
    // must be enabled.
    QVERIFY(!accessible(w.button(QStringLiteral("cmdEvaluate")))->state().disabled);
    QCOMPARE(accessible(w.value())->text(QAccessible::Value), QStringLiteral("130"));
}

void AccessibilityTest::messageBoxesSpeak_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // An empty entry and 256, one past the top of the range, each raise a different box.
    QTest::newRow("empty entry") << QString() << QStringLiteral("CV Value Required")
                                 << QStringLiteral("Enter a value between 0 and 255");
    QTest::newRow("out of range") << QStringLiteral("256") << QStringLiteral("Value Out of Range")
                                  << QStringLiteral("CV Value MUST be between 0 and 255");
}

// A real message box is an alert named by its title, whose value and label are the text, with one
// button named "OK".
void AccessibilityTest::messageBoxesSpeak() {
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, text);
    MainWindow w(true);
    // Starts at -1 so that, if no box ever appears, the role compare fails.
    int role = -1;
    QString name;
    QString value;
    QStringList parts;
    QTimer poll; // the box is modal: look at it from inside its event loop
    // evaluate blocks inside the modal box's own event loop, so this timer runs there: it waits
    // until a modal widget is active and stops itself so that the box is read only once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        poll.stop();
        QAccessibleInterface* iface = accessible(box);
        role = iface->role();
        name = iface->text(QAccessible::Name);
        value = iface->text(QAccessible::Value);
        // findChildren searches all descendants, so labels and buttons nested below the box are
        // found; only static texts and buttons are kept.
        const QList<QWidget*> children = box->findChildren<QWidget*>();
        for (QWidget* child : children) {
            QAccessibleInterface* part = accessible(child);
            if (part->role() == QAccessible::StaticText || part->role() == QAccessible::Button)
                parts << part->text(QAccessible::Name);
        }
        // Closing the box ends its modal loop; without this, evaluate would never return and the
        // test would hang.
        box->close();
    });
    poll.start(10);
    w.evaluate(entry);
    QCOMPARE(role, static_cast<int>(QAccessible::AlertMessage));
    QCOMPARE(name, title);
    QCOMPARE(value, text);
    // On failure, the texts found are printed joined by '|' so that the mismatch can be seen.
    QVERIFY2(parts.contains(text), qPrintable(parts.join('|')));
    QVERIFY2(parts.contains(QStringLiteral("OK")), qPrintable(parts.join('|')));
}

// Generates main, which creates the application object and runs every private slot; the moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
