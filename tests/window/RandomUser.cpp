/*
 * Draws the random user's next action from a roll of 0 to 99, weighed against the model's focus,
 * and draws typed or pasted characters from a fixed alphabet.
 */
#include "RandomUser.h"

#include <QStringList>

namespace {
const QStringList& alphabet() {
    // Built once, on first use. Each digit goes in twice, so 20 of the 41 entries are digits.
    static const QStringList characters = [] {
        QStringList list;
        for (char c = '0'; c <= '9'; ++c)
            list << QString(QLatin1Char(c)) << QString(QLatin1Char(c));
        // Every other character goes in once: letters, punctuation, control characters, and
        // characters beyond ASCII, one of them outside the Basic Multilingual Plane.
        for (const char32_t c :
             {U'a',      U'Z',      U' ',      U'-',      U'+',      U'.',      U',',
              U'/',      U':',      U'\b',     U'\r',     U'\x1b',   U'\x01',   U'\x7f',
              U'\u00e9', U'\u00b2', U'\u00bd', U'\u0663', U'\uff17', U'\u00a0', U'\U0001F600'})
            list << QString::fromUcs4(&c, 1);
        return list;
    }();
    return characters;
}
} // namespace

QString RandomUser::character() {
    return alphabet().at(below(static_cast<int>(alphabet().size())));
}

UserAction RandomUser::next(const WindowModel& model) {
    using Kind = UserAction::Kind;
    // The roll decides the action: 0–29 clicks a bit, 30–37 an option, 38–44 the value box, 45–71
    // types, 72–79 pastes, 80–91 evaluates, 92–99 clears.
    const int roll = below(100);
    // While the box lacks the focus, a roll from 45 to 79 clicks into the box instead of typing or
    // pasting.
    if ((roll >= 45 && roll < 80) && !model.valueFocused)
        return {Kind::ClickValue, 0, {}}; // typing starts with a click into the box
    if (roll < 30)
        return {Kind::ClickBit, below(8), {}};
    if (roll < 38)
        return {Kind::ClickOption, below(2), {}};
    if (roll < 45)
        return {Kind::ClickValue, 0, {}};
    if (roll < 72)
        return {Kind::Type, 0, character()};
    if (roll < 80) {
        QString text;
        // The paste holds one to three characters.
        for (int n = 1 + below(3); n > 0; --n)
            text += character();
        return {Kind::Paste, 0, text};
    }
    if (roll < 92)
        return {Kind::Evaluate, 0, {}};
    return {Kind::Clear, 0, {}};
}
