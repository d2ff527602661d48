/*
 * Implements the form's side of the event path. The constructor resolves control names once into
 * per-control lists of array members, containing frames and last known values. The toolkit's
 * reports then pass by ControlId through ValueChanged, FocusArrived and the Raise methods to the
 * bound handlers. Show raises Load once before the first showing, and after Unload or MarkUnloaded
 * no handler runs.
 */
#include "Form.h"

#include <algorithm>
#include <string>

namespace forms {

Form::Form(const FormSpec& spec)
    : spec_(spec), handlers_(spec.controls.size()), members_(spec.controls.size()),
      containers_(spec.controls.size()) {
    for (const ControlSpec& control : spec.controls)
        values_.push_back(control.value);
    // Names are resolved here, once; events find their handlers by ControlId.
    const auto& controls = spec.controls;
    // Every control with the same name, itself included, joins the member list, so a single
    // control ends with a list of one.
    for (ControlId id = 0; id < controls.size(); ++id) {
        for (ControlId other = 0; other < controls.size(); ++other)
            if (controls[other].name == controls[id].name)
                members_[id].push_back(other);
        if (!controls[id].container.empty())
            containers_[id] = IdOf(controls[id].container);
    }
    // Sorting by index puts the members in index order; stable_sort keeps table order among equal
    // indexes.
    for (auto& members : members_)
        std::stable_sort(members.begin(), members.end(), [&](ControlId a, ControlId b) {
            return controls[a].index < controls[b].index;
        });
}

void Form::Show() {
    if (unloaded_)
        return;
    if (!loaded_) {
        loaded_ = true;
        if (load_)
            load_();
    }
    ShowWindow();
}

void Form::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    CloseWindow();
}

ControlId Form::IdOf(std::string_view name, int index) const {
    const ControlId id = table::Find(spec_.controls, name, index);
    // table::Find signals a missing row by returning the table's size.
    if (id == spec_.controls.size())
        throw std::out_of_range("no control " + DisplayName(name, index));
    return id;
}

void Form::CheckTable(std::span<const ControlSpec> controls) const {
    // Compares addresses, not contents, so a copy of the same table still throws.
    if (controls.data() != spec_.controls.data())
        throw std::logic_error("a control of another window's table");
}

void Form::SetValue(ControlId id, bool value) {
    // The options of one array exclude each other, whoever sets them.
    if (value && spec_.controls[id].kind == ControlKind::OptionButton)
        for (const ControlId other : members_[id])
            if (other != id)
                Native(other).SetValue(false);
    // The other options are cleared before this one is set, and the value is then read back from
    // the toolkit so ValueChanged sees what the control actually holds.
    Native(id).SetValue(value);
    ValueChanged(id, Native(id).Value());
}

void Form::ValueChanged(ControlId id, bool value) {
    if (values_[id] == value)
        return;
    values_[id] = value;
    if (spec_.controls[id].kind == ControlKind::OptionButton) {
        if (!value)
            return;
        // Selecting member 2 of an array of three records 2 as true and 0 and 1 as false, so later
        // reports of false from 0 and 1 are no change.
        for (const ControlId other : members_[id])
            values_[other] = other == id;
    }
    RaiseClick(id);
}

NativeControl& ControlHandle::Native() const {
    return form_->Native(id_);
}

void ControlHandle::SetNativeValue(bool value) {
    form_->SetValue(id_, value);
}

void Form::RaiseClick(ControlId id) {
    if (const auto& handler = handlers_[id].click; handler && !unloaded_)
        handler(spec_.controls[id].index);
}

void Form::FocusArrived(ControlId id) {
    // Focus returning to the control that last had it raises no second GotFocus.
    if (lastFocus_ == id)
        return;
    lastFocus_ = id;
    RaiseGotFocus(id);
}

void Form::RaiseGotFocus(ControlId id) {
    if (const auto& handler = handlers_[id].gotFocus; handler && !unloaded_)
        handler(spec_.controls[id].index);
}

void Form::RaiseKeyPress(ControlId id, int& keyAscii) {
    if (const auto& handler = handlers_[id].keyPress; handler && !unloaded_)
        handler(spec_.controls[id].index, keyAscii);
}

} // namespace forms
