// The focus among the options of a control array: Tab enters at the selected one, the arrow
// keys move among them. The dialog manager does the moving; the styles tell it the groups.
#include "Win32OptionFocus.h"

#include "Win32Form.h"

namespace forms::win32 {

DWORD OptionTabStop(const ControlSpec& spec) {
    // The selected option of a group is its tab stop; Win32Control::KeepTabStop keeps that so.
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

void Win32Form::KeepOptionTabStops(ControlId option) {
    for (const ControlId id : MembersOf(option))
        byId_[id]->KeepTabStop();
}

} // namespace forms::win32
