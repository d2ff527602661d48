#pragma once

#include "forms/Message.h"

#include <QString>

#include <array>
#include <vector>

// What a user does to the window in the random-action tests.
struct UserAction {
    enum class Kind { ClickBit, ClickOption, ClickValue, Type, Paste, Evaluate, Clear };
    Kind kind = Kind::ClickBit;
    int index = 0; // bit or option
    QString text;  // the character typed, or the text pasted

    QString describe() const;
};

// The window as its description tells it, written from the tables alone: which mode, which boxes
// are ticked, what the value box shows and whether it has the focus, the running value, and the
// messages and beeps a user has met.
class WindowModel {
public:
    enum class Mode { Calculate, Determine };

    Mode mode = Mode::Calculate;
    std::array<bool, 8> bits{};
    QString text = QStringLiteral("0");
    bool valueFocused = false;
    int cvValue = 0;
    std::vector<forms::Message> messages;
    int beeps = 0;

    bool readOnly() const { return mode == Mode::Calculate; }
    bool evaluateEnabled() const { return mode == Mode::Determine; }
    int checkedSum() const;

    void apply(const UserAction& action);

private:
    void setBit(int bit, bool on);
    void clearBits();
    void focusValue();
    void focusElsewhere() { valueFocused = false; }
    void type(const QString& character);
    void evaluate();
};
