// The focus among the options of a control array: Tab enters at the selected one, the arrow
// keys move among them. The dialog manager does the moving; the styles tell it the groups.
#include "Win32OptionFocus.h"

#include "Win32Form.h"

#include <vector>

namespace forms::win32 {

DWORD OptionTabStop(const ControlSpec& spec) {
    // The selected option of a group is its tab stop; ReportOptions keeps that so.
    return spec.value ? WS_TABSTOP : 0;
}

DWORD GroupStyle(const ControlSpec* previous, const ControlSpec& spec) {
    // Each control starts a group, but for the later members of an option array, so that the
    // arrow keys move among the options and Tab leaves them.
    const bool continuesGroup = spec.kind == ControlKind::OptionButton && previous &&
                                previous->kind == ControlKind::OptionButton &&
                                previous->name == spec.name;
    return continuesGroup ? 0 : WS_GROUP;
}

void Win32Form::SelectOption(Win32Control& option, bool value) {
    // The options of one array exclude each other, whoever sets them.
    for (const ControlId id : MembersOf(option.Id()))
        SendMessageW(byId_[id]->Handle(), BM_SETCHECK,
                     byId_[id] == &option && value ? BST_CHECKED : BST_UNCHECKED, 0);
    ReportOptions(option.Id());
}

// An option raises Click once it has become the selected one; clicking the selected option
// again changes nothing and raises nothing.
void Win32Form::ReportOptions(ControlId option) {
    std::vector<const Win32Control*> selected;
    for (const ControlId id : MembersOf(option)) {
        Win32Control* control = byId_[id];
        const bool now = control->Value();
        // Tab enters a group of options at the selected one.
        const LONG style = GetWindowLongW(control->Handle(), GWL_STYLE);
        SetWindowLongW(control->Handle(), GWL_STYLE,
                       now ? style | WS_TABSTOP : style & ~WS_TABSTOP);
        if (now == control->ReportedValue())
            continue;
        control->SetReportedValue(now);
        if (now)
            selected.push_back(control);
    }
    for (const Win32Control* control : selected)
        RaiseClick(control->Id());
}

} // namespace forms::win32
