/*
 * Replays user actions on a plain model of the window for the random-action tests. apply routes
 * each kind of action to the private helpers. setBit is the only place that changes a box, and in
 * Calculate mode it also keeps cvValue and text in step. Moving the focus into the value box in
 * Determine mode clears every box. Messages and beeps are collected in lists rather than shown.
 */
#include "WindowModel.h"

#include <QList>

namespace {
constexpr int weight(int bit) {
    return 1 << bit;
}

// Empty text passes this check, which is why evaluate tests for emptiness first. Only ASCII 0–9
// count, so any other digit sends the entry to the out-of-range case.
bool isAsciiDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

QString UserAction::describe() const {
    switch (kind) {
    case Kind::ClickBit:
        return QStringLiteral("click chkBit(%1)").arg(index);
    case Kind::ClickOption:
        return QStringLiteral("click optFunction(%1)").arg(index);
    case Kind::ClickValue:
        return QStringLiteral("click txtCV_Value");
    case Kind::Type: {
        QString codes;
        for (const char32_t c : text.toUcs4())
            codes += QStringLiteral(" U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
        return QStringLiteral("type") + codes;
    }
    case Kind::Paste:
        return QStringLiteral("paste \"%1\"").arg(text);
    case Kind::Evaluate:
        return QStringLiteral("click cmdEvaluate");
    case Kind::Clear:
        return QStringLiteral("click cmdClear");
    }
    return {};
}

int WindowModel::checkedSum() const {
    int sum = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (bits[static_cast<std::size_t>(bit)])
            sum += weight(bit);
    return sum;
}

void WindowModel::apply(const UserAction& action) {
    switch (action.kind) {
    case UserAction::Kind::ClickBit:
        focusElsewhere();
        setBit(action.index, !bits[static_cast<std::size_t>(action.index)]);
        break;
    case UserAction::Kind::ClickOption: {
        focusElsewhere();
        const Mode chosen = action.index == 0 ? Mode::Calculate : Mode::Determine;
        // Clicking the mode that is already chosen changes nothing, not even the boxes.
        if (chosen == mode)
            break;
        mode = chosen;
        // The mode changes before the boxes are cleared. On a return to Calculate mode, clearing
        // subtracts weights that Determine mode ticked without adding them: an evaluated 5 leaves
        // cvValue at -5. The next lines then reset the value to 0.
        clearBits();
        if (mode == Mode::Calculate) {
            text = QStringLiteral("0");
            cvValue = 0;
        } else {
            text.clear();
            focusValue();
        }
        break;
    }
    case UserAction::Kind::ClickValue:
        focusValue();
        break;
    case UserAction::Kind::Type:
        type(action.text);
        break;
    case UserAction::Kind::Paste:
        if (!readOnly())
            text = action.text.left(3);
        break;
    case UserAction::Kind::Evaluate:
        if (evaluateEnabled()) {
            focusElsewhere();
            evaluate();
        }
        break;
    case UserAction::Kind::Clear:
        focusElsewhere();
        clearBits();
        if (mode == Mode::Determine) {
            text.clear();
            focusValue();
        }
        break;
    }
}

void WindowModel::setBit(int bit, bool on) {
    auto& box = bits[static_cast<std::size_t>(bit)];
    // An unchanged box returns early, so its weight is never counted twice.
    if (box == on)
        return;
    box = on;
    if (mode == Mode::Calculate) {
        // For example, ticking bit 3 adds 8, and from an empty set of boxes the text becomes "8".
        cvValue += on ? weight(bit) : -weight(bit);
        text = QString::number(cvValue);
    }
}

void WindowModel::clearBits() {
    for (int bit = 0; bit < 8; ++bit)
        setBit(bit, false);
}

void WindowModel::focusValue() {
    // Only a move of the focus into the box clears the boxes. A click into a box that already has
    // the focus does nothing.
    if (valueFocused)
        return;
    valueFocused = true;
    if (mode == Mode::Determine)
        clearBits();
}

void WindowModel::type(const QString& character) {
    // Only the first code point counts. An empty string gives 0, which types nothing and does not
    // beep.
    const char32_t c = character.toUcs4().value(0);
    if (c >= U'0' && c <= U'9') {
        // A digit is dropped without a beep when the box is read-only or already holds three
        // characters.
        if (!readOnly() && text.size() < 3)
            text += character;
        return;
    }
    // Backspace, Enter and Escape count as characters; other control characters type nothing.
    const bool typesSomething = c == 8 || c == 13 || c == 27 || (c >= 0x20 && c != 0x7f);
    if (typesSomething)
        ++beeps;
}

void WindowModel::evaluate() {
    clearBits();
    if (text.isEmpty()) {
        messages.push_back({"Enter a value between 0 and 255", forms::MsgBoxStyle::Exclamation,
                            "CV Value Required"});
        focusValue();
        return;
    }
    // Non-digit text becomes -1, so it lands in the out-of-range case. "256" passes as digits but
    // fails the range.
    const int number = isAsciiDigits(text) ? text.toInt() : -1;
    if (number < 0 || number > 255) {
        messages.push_back({"CV Value MUST be between 0 and 255", forms::MsgBoxStyle::Critical,
                            "Value Out of Range"});
        text.clear();
        focusValue();
        return;
    }
    // Boxes tick from bit 7 down, and in Determine mode setBit leaves cvValue and text alone. For
    // example, 200 ticks bits 7, 6 and 3.
    for (int bit = 7; bit >= 0; --bit)
        if (number & weight(bit))
            setBit(bit, true);
}
