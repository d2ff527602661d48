// Keys and input methods: what a key press types, as KeyPress sees it, and the keys that move
// among options or press a button.
#include "QtForm.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace forms::qt {

namespace {

QString fromCode(int code) {
    const auto c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

// The character a key press types, as the code a KeyPress handler sees. Backspace, Enter and
// Escape count as the control characters they stand for; keys that type nothing, and shortcuts,
// give nothing.
std::optional<int> typedCode(const QKeyEvent& key) {
    const auto modifiers = key.modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shortcut =
        (ctrl && !modifiers.testFlag(Qt::AltModifier)) || modifiers.testFlag(Qt::MetaModifier);
    if (shortcut)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const auto text = key.text().toUcs4();
    if (text.isEmpty() || text.front() < 0x20 || text.front() == 0x7f)
        return std::nullopt;
    return static_cast<int>(text.front());
}

// +1 for an arrow key that moves forward (Down, Right), -1 for one that moves back (Up, Left).
int arrowStep(const QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier)
        return 0;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

} // namespace

bool QtForm::FilterKeyPress(QtControl& control, QEvent& event) {
    const ControlSpec& spec = control.Spec();
    if (event.type() == QEvent::InputMethod) {
        // Text composed by an input method passes the same rule, character by character.
        auto& input = static_cast<QInputMethodEvent&>(event);
        if (spec.kind != ControlKind::TextBox || input.commitString().isEmpty())
            return false;
        QString kept;
        for (const char32_t c : input.commitString().toUcs4()) {
            int code = static_cast<int>(c);
            RaiseKeyPress(control.Id(), code);
            if (code != 0)
                kept += fromCode(code);
        }
        input.setCommitString(kept, input.replacementStart(), input.replacementLength());
        return false;
    }

    auto& key = static_cast<QKeyEvent&>(event);
    if (spec.kind == ControlKind::OptionButton) {
        const auto step = arrowStep(key);
        if (step == 0)
            return false;
        MoveAmongOptions(control, step);
        return true;
    }
    if (spec.kind == ControlKind::CommandButton) {
        // Enter presses the focused button, as Space does.
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            static_cast<QAbstractButton&>(control.Widget()).click();
            return true;
        }
        return false;
    }
    if (spec.kind != ControlKind::TextBox)
        return false;
    const auto typed = typedCode(key);
    if (!typed)
        return false;
    int code = *typed;
    RaiseKeyPress(control.Id(), code);
    if (code == *typed)
        return false;
    if (code != 0) {
        auto& edit = static_cast<QLineEdit&>(control.Widget());
        if (!edit.isReadOnly())
            edit.insert(fromCode(code));
    }
    return true;
}

} // namespace forms::qt
