#pragma once

#include "ControlKind.h"

#include <string>
#include <string_view>

namespace forms {

inline constexpr int NoIndex = -1;

// One control as a window's description states it. Lengths are twips; a control placed in a
// frame is positioned relative to the frame's top-left corner.
struct ControlSpec {
private:
    // Named, since clang-format versions space a member pointer's declarator differently.
    template <typename T> using Field = T ControlSpec::*;
    // Defined ahead of the helpers below that use it in constant expressions.
    template <typename T, typename V> constexpr ControlSpec With(Field<T> field, V v) const {
        ControlSpec copy = *this;
        copy.*field = v;
        return copy;
    }

public:
    ControlKind kind{};
    std::string_view name{};
    int index = NoIndex;          // position in its control array, or NoIndex
    std::string_view container{}; // name of the enclosing frame; empty for the window itself
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string_view caption{}; // caption, or the text of a text box
    double fontSize = 8.25;     // points, Arial
    bool bold = false;
    std::string_view toolTip{};
    int tabIndex = 0;
    // Start state
    bool value = false; // checked, or selected
    bool enabled = true;
    bool locked = false;            // a text box the user cannot edit
    int maxLength = 0;              // 0 means no limit
    bool centred = false;           // text box alignment
    bool numericKeypad = false;     // a text box for numbers: on-screen keyboards show digits
    std::string_view description{}; // accessible description, for what the caption leaves unsaid
    // For a label: the name of the control it stands for. Its caption becomes that control's
    // accessible name, so a screen reader names the control as the window shows it.
    std::string_view labelFor{};

    // Start states and extras, so that a table of controls reads one row a control.
    constexpr ControlSpec Selected() const { return With(&ControlSpec::value, true); }
    constexpr ControlSpec Disabled() const { return With(&ControlSpec::enabled, false); }
    constexpr ControlSpec ReadOnly() const { return With(&ControlSpec::locked, true); }
    constexpr ControlSpec Centred() const { return With(&ControlSpec::centred, true); }
    constexpr ControlSpec WithMaxLength(int n) const { return With(&ControlSpec::maxLength, n); }
    constexpr ControlSpec NumericKeypad() const { return With(&ControlSpec::numericKeypad, true); }
    constexpr ControlSpec WithToolTip(std::string_view tip) const {
        return With(&ControlSpec::toolTip, tip);
    }
    constexpr ControlSpec WithDescription(std::string_view text) const {
        return With(&ControlSpec::description, text);
    }
    constexpr ControlSpec LabelFor(std::string_view control) const {
        return With(&ControlSpec::labelFor, control);
    }
};

// A control as people and messages name it: "chkBit(3)", or "cmdExit" for a single control.
inline std::string DisplayName(std::string_view name, int index) {
    std::string text(name);
    if (index != NoIndex)
        text += "(" + std::to_string(index) + ")";
    return text;
}

inline std::string DisplayName(const ControlSpec& spec) {
    return DisplayName(spec.name, spec.index);
}

} // namespace forms
