// Compiled by CTest once per WRONG_USE value: 0 must compile, each other value must fail with
// the message CMakeLists.txt expects. The table is a small window of its own.
#include "forms/Form.h"
#include "forms/table/ControlRef.h"

#include <array>

namespace {

using forms::ControlKind;
using forms::ControlSpec;
using forms::NoIndex;

constexpr std::array<ControlSpec, 7> controls{{
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 0},
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 1},
    {.kind = ControlKind::Label, .name = "lblCredit"},
    {.kind = ControlKind::Frame, .name = "Frame1"},
    {.kind = ControlKind::TextBox, .name = "txtCV_Value"},
    {.kind = ControlKind::TextBox, .name = "txtDigit", .index = 0},
    {.kind = ControlKind::TextBox, .name = "txtDigit", .index = 1},
}};
constexpr forms::FormSpec window{.name = "frmTest", .controls = controls};

template <forms::ControlName Name, int Index = NoIndex>
constexpr forms::ControlRef<window, Name, Index> Control{};

// A table that breaks one of the rules every table keeps.
#if WRONG_USE == 10 // a control placed in a text box
constexpr std::array<ControlSpec, 2> brokenControls{{
    {.kind = ControlKind::TextBox, .name = "txtCV_Value"},
    {.kind = ControlKind::Label, .name = "lblCV_Value", .container = "txtCV_Value"},
}};
#elif WRONG_USE == 11 // a label for a control the table lacks
constexpr std::array<ControlSpec, 1> brokenControls{{
    {.kind = ControlKind::Label, .name = "lblCV_Value", .labelFor = "txtCV_Valeu"},
}};
#elif WRONG_USE == 12 // a member of a control array given twice
constexpr std::array<ControlSpec, 3> brokenControls{{
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 0},
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 1},
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 1},
}};
#elif WRONG_USE == 13 // a gap in a control array
constexpr std::array<ControlSpec, 2> brokenControls{{
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 0},
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 2},
}};
#endif
#if WRONG_USE >= 10 && WRONG_USE <= 13
constexpr forms::FormSpec brokenWindow{.name = "frmBroken", .controls = brokenControls};
template <forms::ControlName Name, int Index = NoIndex>
constexpr forms::ControlRef<brokenWindow, Name, Index> BrokenControl{};
#endif

} // namespace

void Use(forms::Form& form);
void Use(forms::Form& form) {
#if WRONG_USE == 0
    form.OnClick(Control<"chkBit">, [](int) {});
    form.OnKeyPress(Control<"txtCV_Value">, [](int&) {});
    form(Control<"chkBit", 1>).SetValue(true);
    form(Control<"chkBit">, 0).SetValue(false);
    form(Control<"txtCV_Value">).SetLocked(true);
    form(Control<"lblCredit">).SetCaption("");
    form.OnGotFocus(Control<"txtDigit">, [](int) {});
    form.OnKeyPress(Control<"txtDigit">, [](int, int&) {});
    form.Members(Control<"txtDigit">)[1].SetText("");
#elif WRONG_USE == 1                     // a misspelt name
    form.OnClick(Control<"chkBitt">, [](int) {});
#elif WRONG_USE == 2                     // an event the kind never raises
    form.OnKeyPress(Control<"chkBit">, [](int, int&) {});
#elif WRONG_USE == 3                     // Click on a label
    form.OnClick(Control<"lblCredit">, [] {});
#elif WRONG_USE == 4                     // an index on a single control
    form(Control<"Frame1", 0>).SetCaption("");
#elif WRONG_USE == 5                     // a run-time index on a single control
    form(Control<"txtCV_Value">, 1).SetText("");
#elif WRONG_USE == 6                     // a control array without an index
    form(Control<"chkBit">).SetValue(true);
#elif WRONG_USE == 7                     // an index outside the control array
    form(Control<"chkBit", 2>).SetValue(true);
#elif WRONG_USE == 8                     // a property the kind lacks
    form(Control<"Frame1">).SetValue(true);
#elif WRONG_USE == 9                     // a property the kind lacks
    form(Control<"lblCredit">).SetLocked(true);
#elif WRONG_USE == 10 || WRONG_USE == 11 // a table whose rows name what it lacks
    form(BrokenControl<"lblCV_Value">).SetCaption("");
#elif WRONG_USE == 12 || WRONG_USE == 13 // a control array whose indices are wrong
    form(BrokenControl<"chkBit", 0>).SetValue(true);
#elif WRONG_USE == 14                    // GotFocus on a kind that never takes the focus
    form.OnGotFocus(Control<"lblCredit">, [] {});
#elif WRONG_USE == 15                    // a control array's handler without the index
    form.OnClick(Control<"chkBit">, [] {});
#elif WRONG_USE == 16                    // a single control's handler with an index
    form.OnGotFocus(Control<"txtCV_Value">, [](int) {});
#elif WRONG_USE == 17                    // a control array's KeyPress without the index
    form.OnKeyPress(Control<"txtDigit">, [](int&) {});
#elif WRONG_USE == 18                    // a single control's KeyPress with an index
    form.OnKeyPress(Control<"txtCV_Value">, [](int, int&) {});
#elif WRONG_USE == 19                    // a handler bound to one member of a control array
    form.OnClick(Control<"chkBit", 1>, [](int) {});
#elif WRONG_USE == 20                    // an index given twice
    form(Control<"chkBit", 1>, 0).SetValue(true);
#elif WRONG_USE == 21                    // the members of a single control
    form.Members(Control<"txtCV_Value">);
#elif WRONG_USE == 22                    // the members of one member
    form.Members(Control<"chkBit", 1>);
#endif
}
