// Compiled by CTest once per WRONG_USE value: 0 must compile, each other value must fail with
// the message CMakeLists.txt expects. The table is a small window of its own.
#include "forms/ControlRef.h"
#include "forms/Form.h"

#include <array>

namespace {

using forms::ControlKind;
using forms::ControlSpec;
using forms::NoIndex;

constexpr std::array<ControlSpec, 5> controls{{
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 0},
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 1},
    {.kind = ControlKind::Label, .name = "lblCredit"},
    {.kind = ControlKind::Frame, .name = "Frame1"},
    {.kind = ControlKind::TextBox, .name = "txtCV_Value"},
}};
constexpr forms::FormSpec window{.name = "frmTest", .controls = controls};

template <forms::ControlName Name, int Index = NoIndex>
constexpr forms::ControlRef<window, Name, Index> Control{};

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
#elif WRONG_USE == 1 // a misspelt name
    form.OnClick(Control<"chkBitt">, [](int) {});
#elif WRONG_USE == 2 // an event the kind never raises
    form.OnKeyPress(Control<"chkBit">, [](int, int&) {});
#elif WRONG_USE == 3 // Click on a label
    form.OnClick(Control<"lblCredit">, [] {});
#elif WRONG_USE == 4 // an index on a single control
    form(Control<"Frame1", 0>).SetCaption("");
#elif WRONG_USE == 5 // a run-time index on a single control
    form(Control<"txtCV_Value">, 1).SetText("");
#elif WRONG_USE == 6 // a control array without an index
    form(Control<"chkBit">).SetValue(true);
#elif WRONG_USE == 7 // an index outside the control array
    form(Control<"chkBit", 2>).SetValue(true);
#elif WRONG_USE == 8 // a property the kind lacks
    form(Control<"Frame1">).SetValue(true);
#elif WRONG_USE == 9 // a property the kind lacks
    form(Control<"lblCredit">).SetLocked(true);
#endif
}
