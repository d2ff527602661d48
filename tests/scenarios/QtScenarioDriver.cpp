/*
 * Drives and reads the Qt main window for the scenarios. Controls are looked up by name through
 * the window, and input goes to whichever widget holds the focus, or to the window itself when
 * none does. Clicks and keys go through Qt Test as real events; typed text is sent one code point
 * at a time, a composition commits a whole string in one event, and a paste goes through the
 * system clipboard and Ctrl+V. Readers turn widget state into plain values: text for whichever
 * widget kind the control is, check and read-only state, geometry, font and window facts.
 */
#include "QtScenarioDriver.h"

#include "forms/qt/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace {

// Maps a scenario's key name to a Qt key. Lookup is case-sensitive, and an unknown name throws, so
// a misspelt scenario fails instead of sending nothing.
Qt::Key keyCode(std::string_view key) {
    static const std::map<std::string_view, Qt::Key> keys{
        {"Backspace", Qt::Key_Backspace}, {"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
        {"Space", Qt::Key_Space},         {"Tab", Qt::Key_Tab},      {"Delete", Qt::Key_Delete},
        {"Left", Qt::Key_Left},           {"Right", Qt::Key_Right},  {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},           {"Home", Qt::Key_Home},    {"End", Qt::Key_End}};
    const auto it = keys.find(key);
    if (it == keys.end())
        throw std::runtime_error("no key " + std::string(key));
    return it->second;
}

} // namespace

QWidget* QtScenarioDriver::Find(std::string_view control) const {
    return window_.find(forms::qt::ToQString(control));
}

// With no focus widget, keys go to the main window so the event is still delivered somewhere.
QWidget* QtScenarioDriver::FocusTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &window_.window();
}

void QtScenarioDriver::Click(std::string_view control) {
    QWidget* widget = Find(control);
    // A disabled control is not clicked at all.
    if (widget->isEnabled())
        window_.click(widget);
}

void QtScenarioDriver::Press(std::string_view key) {
    // After "Ctrl+", a single letter is upper-cased and counted from Qt::Key_A, whose letter keys
    // run in alphabet order, e.g. "Ctrl+c" gives 'C', and Key_A + 2 is Key_C; a longer name goes
    // through the key table.
    if (key.starts_with("Ctrl+")) {
        const std::string_view held = key.substr(5);
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(held[0])));
        QTest::keyClick(FocusTarget(),
                        held.size() == 1 ? static_cast<Qt::Key>(Qt::Key_A + (letter - 'A'))
                                         : keyCode(held),
                        Qt::ControlModifier);
        return;
    }
    QTest::keyClick(FocusTarget(), keyCode(key));
}

void QtScenarioDriver::Type(std::string_view text) {
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is typed as one code point, not
    // as two halves.
    for (const char32_t c : forms::qt::ToQString(text).toUcs4())
        MainWindow::typeCharacter(FocusTarget(), c);
}

// As an input method ends a composition: one event that commits the whole text.
void QtScenarioDriver::Compose(std::string_view text) {
    // The event carries only a commit string and no preedit text.
    QInputMethodEvent commit;
    commit.setCommitString(forms::qt::ToQString(text));
    QApplication::sendEvent(FocusTarget(), &commit);
}

void QtScenarioDriver::Paste(std::string_view text) {
    // The system clipboard is overwritten with the text before Ctrl+V is sent to the focus.
    QApplication::clipboard()->setText(forms::qt::ToQString(text));
    QTest::keyClick(FocusTarget(), Qt::Key_V, Qt::ControlModifier);
}

std::string QtScenarioDriver::Text(std::string_view control) {
    QWidget* widget = Find(control);
    QString text;
    // Text comes from the first widget type that matches; a widget of none of these types gives an
    // empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        text = frame->title();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    // Half a surrogate pair reads as U+FFFD, as on Windows.
    const auto characters = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.data()),
                             characters.size())
        .toStdString();
}

// A control that is not a button, including one not found, reads as unchecked.
bool QtScenarioDriver::Checked(std::string_view control) {
    auto* button = qobject_cast<QAbstractButton*>(Find(control));
    return button && button->isChecked();
}

bool QtScenarioDriver::Enabled(std::string_view control) {
    return Find(control)->isEnabled();
}

// Only a QLineEdit can read as read-only; any other control gives false.
bool QtScenarioDriver::ReadOnly(std::string_view control) {
    auto* edit = qobject_cast<QLineEdit*>(Find(control));
    return edit && edit->isReadOnly();
}

// The focus is reported by object name, empty when no widget has it.
std::string QtScenarioDriver::Focus() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string{};
}

// Read from the window's state, not from any text box.
int QtScenarioDriver::CvValue() {
    return window_.state().CV_Value;
}

std::vector<std::string> QtScenarioDriver::ValueTexts() {
    std::vector<std::string> texts;
    for (const QString& text : window_.valueTexts)
        texts.push_back(text.toStdString());
    return texts;
}

std::string QtScenarioDriver::ToolTip(std::string_view control) {
    return Find(control)->toolTip().toStdString();
}

ControlPlace QtScenarioDriver::Place(std::string_view control) {
    // geometry() is relative to the parent widget, so places are in the parent's coordinates.
    const QRect r = Find(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

ControlFont QtScenarioDriver::Font(std::string_view control) {
    const QFont f = Find(control)->font();
    // pointSizeF gives -1 when the font's size was set in pixels.
    return {f.family().toStdString(),
            f.pointSizeF(),
            f.bold(),
            f.italic(),
            f.underline(),
            f.strikeOut()};
}

WindowFacts QtScenarioDriver::Window() {
    QWidget& w = window_.window();
    const auto flags = w.windowFlags();
    const QRect screen = w.screen()->availableGeometry();
    const auto sizes = w.windowIcon().availableSizes();
    // The first size the icon offers is reported, or an invalid QSize of -1 by -1 when the window
    // has no icon.
    const QSize icon = sizes.isEmpty() ? QSize() : sizes.front();
    // The window counts as resizable when its minimum and maximum sizes differ; the centre offsets
    // are measured from the centre of the screen's available area, so 0 and 0 mean centred.
    return {w.windowTitle().toStdString(),
            w.width(),
            w.height(),
            w.minimumSize() != w.maximumSize(),
            flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint),
            w.geometry().center().x() - screen.center().x(),
            w.geometry().center().y() - screen.center().y(),
            icon.width(),
            icon.height()};
}

void QtScenarioDriver::Close() {
    // close() sends a close event that the window may refuse; Shown reports the outcome.
    window_.window().close();
}

// Searches all top-level widgets for a visible one named frmMain, so the answer comes from the
// name, not from window_.
bool QtScenarioDriver::Shown() {
    const auto tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [](const QWidget* top) {
        return top->objectName() == QLatin1String("frmMain") && top->isVisible();
    });
}
