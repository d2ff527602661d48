// Writes seeded random sequences of user actions as scenarios, with the whole state the model
// expects after every action, so that every front end's scenario driver can run them.
//
//   random_scenarios FILE [COUNT]
// COUNT sequences (100), or PELMORA_RANDOM_SCENARIOS=N when set, from the seed
// PELMORA_RANDOM_FIRST_SEED=S (1). A seed makes the same sequence as in RandomActionTest.

#include "tests/window/RandomUser.h"

#include <QList>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int ActionsPerSequence = 50;

// A character as the scenario language writes it inside quotes: printable ASCII as itself,
// everything else by its code, so the file stays plain ASCII.
std::string escaped(char32_t c) {
    if (c == U'"' || c == U'\\')
        return std::string("\\") + static_cast<char>(c);
    if (c >= 0x20 && c < 0x7f)
        return {static_cast<char>(c)};
    char code[16];
    if (c < 0x80)
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
    else
        std::snprintf(code, sizeof code, "\\u{%X}", static_cast<unsigned>(c));
    return code;
}

// A half of a surrogate pair on its own reads back from either front end as U+FFFD.
std::string quoted(const QString& text) {
    std::string out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += escaped(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else if (c.isSurrogate()) {
            out += escaped(0xFFFD);
        } else {
            out += escaped(c.unicode());
        }
    }
    return out + "\"";
}

// The action as steps of the scenario language; keys that stand for characters are pressed.
std::string steps(const UserAction& action) {
    using Kind = UserAction::Kind;
    switch (action.kind) {
    case Kind::ClickBit:
        return "click chkBit(" + std::to_string(action.index) + ")";
    case Kind::ClickOption:
        return "click optFunction(" + std::to_string(action.index) + ")";
    case Kind::ClickValue:
        // Typing goes on at the end of the entry, wherever in the box the click fell.
        return "click txtCV_Value\nkey End";
    case Kind::Type: {
        const char32_t c = action.text.toUcs4().value(0);
        if (c == 8)
            return "key Backspace";
        if (c == 13)
            return "key Enter";
        if (c == 27)
            return "key Escape";
        return "type " + quoted(action.text);
    }
    case Kind::Paste:
        // The pasted text takes the place of the whole entry.
        return "key Ctrl+A\npaste " + quoted(action.text);
    case Kind::Evaluate:
        return "click cmdEvaluate";
    case Kind::Clear:
        return "click cmdClear";
    }
    return {};
}

const char* styleName(forms::MsgBoxStyle style) {
    return style == forms::MsgBoxStyle::Critical ? "critical" : "exclamation";
}

// One sequence; messages and beeps are counted from the last `forget`.
// An HTML text input holds no line break, so the web front end cannot take one pasted: for it the
// generator leaves pastes with a line break out.
bool singleLine = false;

UserAction nextAction(RandomUser& user, const WindowModel& model) {
    for (;;) {
        UserAction action = user.next(model);
        if (!singleLine || action.kind != UserAction::Kind::Paste ||
            !action.text.contains(QLatin1Char('\r')))
            return action;
    }
}

void writeSequence(std::ostream& out, unsigned seed) {
    RandomUser user(seed);
    WindowModel model;
    std::size_t messagesBefore = 0;
    int beepsBefore = 0;
    const auto state = [&] {
        out << "expect state "
            << (model.mode == WindowModel::Mode::Calculate ? "calculate" : "determine")
            << " bits=" << model.checkedSum() << " text=" << quoted(model.text)
            << " focus=" << (model.valueFocused ? "value" : "other") << " cv=" << model.cvValue
            << " messages=" << model.messages.size() - messagesBefore
            << " beeps=" << model.beeps - beepsBefore << "\n";
    };
    out << "\nscenario random seed " << seed << "\n";
    state();
    for (int i = 0; i < ActionsPerSequence; ++i) {
        const UserAction action = nextAction(user, model);
        model.apply(action);
        out << steps(action) << "\n";
        state();
        if (model.messages.size() > messagesBefore) {
            const forms::Message& m = model.messages.back();
            out << "expect message " << styleName(m.style) << " "
                << quoted(QString::fromStdString(m.title)) << " "
                << quoted(QString::fromStdString(m.prompt)) << "\nforget\n";
            messagesBefore = model.messages.size();
            beepsBefore = model.beeps;
        }
    }
}

unsigned environmentNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--single-line") {
        singleLine = true;
        --argc;
        ++argv;
    }
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: random_scenarios [--single-line] FILE [COUNT]\n";
        return 2;
    }
    const unsigned count = environmentNumber(
        "PELMORA_RANDOM_SCENARIOS", argc == 3 ? static_cast<unsigned>(std::stoul(argv[2])) : 100);
    const unsigned first = environmentNumber("PELMORA_RANDOM_FIRST_SEED", 1);
    std::ofstream out(argv[1]);
    out << "# " << count << " random sequences of " << ActionsPerSequence
        << " actions from the seed " << first << ", made by random_scenarios.\n";
    for (unsigned seed = first; seed < first + count; ++seed)
        writeSequence(out, seed);
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << "wrote " << count << " random scenarios to " << argv[1] << "\n";
    return 0;
}
