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

// The row of a control, or controls.size() if there is none.
constexpr ControlId Find(std::span<const ControlSpec> controls, std::string_view name, int index) {
    for (ControlId id = 0; id < controls.size(); ++id)
        if (controls[id].name == name && controls[id].index == index)
            return id;
    return controls.size();
}

// Every container is a frame of the table, every label stands for a control of it, and no name
// and index come twice.
constexpr bool Consistent(std::span<const ControlSpec> controls) {
    for (const ControlSpec& control : controls) {
        if (!control.container.empty()) {
            const ControlId frame = Find(controls, control.container, NoIndex);
            if (frame == controls.size() || controls[frame].kind != ControlKind::Frame)
                return false;
        }
        if (!control.labelFor.empty() &&
            Find(controls, control.labelFor, NoIndex) == controls.size())
            return false;
        if (&controls[Find(controls, control.name, control.index)] != &control)
            return false;
    }
    return true;
}

} // namespace table

// A control of a window's table, looked up by the compiler: a name that is not in the table, an
// index outside its control array, or one given to a single control does not compile. Index is
// NoIndex for a single control or for a whole control array.
template <const FormSpec& Window, ControlName Name, int Index = NoIndex> struct ControlRef {
    static constexpr std::span<const ControlSpec> Controls = Window.controls;
    static_assert(table::Consistent(Controls),
                  "the table names a container or a labelled control it lacks, or a control twice");
    static constexpr std::size_t Count = table::Count(Controls, Name.View());
    static_assert(Count > 0, "no control of this name in the window's table");

    static constexpr ControlId First = table::Find(Controls, Name.View(), NoIndex) < Controls.size()
                                           ? table::Find(Controls, Name.View(), NoIndex)
                                           : table::Find(Controls, Name.View(), 0);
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
    static_assert(std::all_of(Ids.begin(), Ids.end(),
                              [](ControlId id) { return id < Controls.size(); }),
                  "a control array's indices must run 0, 1, 2 ... without a gap");

    static constexpr const FormSpec& Spec = Window;
    static constexpr ControlKind Kind = Count > 0 ? Controls[First].kind : ControlKind{};
    // The member this names, or NoIndex for a single control or a whole array.
    static constexpr int Member = Index;
};

} // namespace forms
