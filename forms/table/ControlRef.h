#pragma once

#include "ControlName.h"
#include "FormSpec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace forms {

namespace table {

constexpr std::size_t Count(std::span<const ControlSpec> controls, std::string_view name) {
    std::size_t count = 0;
    for (const ControlSpec& control : controls)
        count += control.name == name ? 1 : 0;
    return count;
}

// The first row of a name, or controls.size() if there is none.
constexpr ControlId First(std::span<const ControlSpec> controls, std::string_view name) {
    for (ControlId id = 0; id < controls.size(); ++id)
        if (controls[id].name == name)
            return id;
    return controls.size();
}

// The row of a control, or controls.size() if there is none.
constexpr ControlId Find(std::span<const ControlSpec> controls, std::string_view name, int index) {
    for (ControlId id = 0; id < controls.size(); ++id)
        if (controls[id].name == name && controls[id].index == index)
            return id;
    return controls.size();
}

// What the table must hold for any of its names to be looked up: every container is a frame of
// the table, every label stands for a control of it, and no name and index come twice.
constexpr bool ContainersAreFrames(std::span<const ControlSpec> controls) {
    return std::all_of(controls.begin(), controls.end(), [&](const ControlSpec& control) {
        if (control.container.empty())
            return true;
        const ControlId frame = Find(controls, control.container, NoIndex);
        return frame < controls.size() && controls[frame].kind == ControlKind::Frame;
    });
}

constexpr bool LabelsStandForControls(std::span<const ControlSpec> controls) {
    return std::all_of(controls.begin(), controls.end(), [&](const ControlSpec& control) {
        return control.labelFor.empty() ||
               Find(controls, control.labelFor, NoIndex) < controls.size();
    });
}

constexpr bool EachOnce(std::span<const ControlSpec> controls) {
    for (ControlId id = 0; id < controls.size(); ++id)
        if (Find(controls, controls[id].name, controls[id].index) != id)
            return false;
    return true;
}

} // namespace table

// A control of a window's table, looked up by the compiler: a name that is not in the table, an
// index outside its control array, or one given to a single control does not compile. Index is
// NoIndex for a single control or for a whole control array.
template <const FormSpec& Window, ControlName Name, int Index = NoIndex> struct ControlRef {
    static constexpr std::span<const ControlSpec> Controls = Window.controls;
    static_assert(table::ContainersAreFrames(Controls),
                  "the table places a control in a container that is not one of its frames");
    static_assert(table::LabelsStandForControls(Controls),
                  "the table has a label for a control it lacks");
    static_assert(table::EachOnce(Controls), "the table gives a control's name and index twice");
    static constexpr std::size_t Count = table::Count(Controls, Name.View());
    static_assert(Count > 0, "no control of this name in the window's table");

    // The first row of this name, found once: what kind the control is, and whether it is an
    // array.
    static constexpr ControlId First = table::First(Controls, Name.View());
    static constexpr bool IsArray = Count > 1 || (Count == 1 && Controls[First].index != NoIndex);
    static_assert(IsArray || Index == NoIndex, "a single control, not a control array: no index");
    static_assert(Index == NoIndex || (Index >= 0 && static_cast<std::size_t>(Index) < Count),
                  "index outside the control array");

    // The members in index order; a control array's indices run 0, 1, 2 ... without a gap.
    static constexpr std::array<ControlId, Count> Ids = [] {
        std::array<ControlId, Count> ids{};
        for (std::size_t i = 0; i < Count; ++i)
            ids[i] = table::Find(Controls, Name.View(), IsArray ? static_cast<int>(i) : NoIndex);
        return ids;
    }();
    // (A row given twice is the table's fault, told above.)
    static_assert(!table::EachOnce(Controls) ||
                      std::all_of(Ids.begin(), Ids.end(),
                                  [](ControlId id) { return id < Controls.size(); }),
                  "a control array's indices must run 0, 1, 2 ... without a gap");

    static constexpr ControlKind Kind = Count > 0 ? Controls[First].kind : ControlKind{};
    // The member this names, or NoIndex for a single control or a whole array.
    static constexpr int Member = Index;
};

} // namespace forms
