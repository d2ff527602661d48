/*
 * Gives each control its row and column for the flowing layout by sweeping the controls from top
 * to bottom, one container at a time.
 */
#include "FlowPlace.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace forms {

std::vector<FlowPlace> FlowPlaces(const FormSpec& spec) {
    const auto& controls = spec.controls;
    std::vector<FlowPlace> places(controls.size());
    std::vector<ControlId> byTop(controls.size());
    std::iota(byTop.begin(), byTop.end(), ControlId{0});
    // stable_sort keeps table order among equal tops, which also fixes the column order for equal
    // lefts below.
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](ControlId a, ControlId b) { return controls[a].top < controls[b].top; });

    // Each container's rows in turn: a control joins the current row while its top lies above
    // the lowest bottom of the row so far.
    std::vector<std::string_view> done;
    // Each distinct container is handled once, when its topmost control comes up, so containers
    // are visited in the order of their highest controls.
    for (const ControlId first : byTop) {
        const std::string_view container = controls[first].container;
        if (std::find(done.begin(), done.end(), container) != done.end())
            continue;
        done.push_back(container);
        std::vector<std::vector<ControlId>> rows;
        int bottom = 0;
        for (const ControlId id : byTop) {
            const ControlSpec& c = controls[id];
            if (c.container != container)
                continue;
            // Suppose A has top 0 and height 300, which sets bottom to 300. B has top 200 and
            // height 300, so it joins row 0 and lowers bottom to 500. C has top 500, so it starts
            // row 1, because merely touching is not overlapping.
            if (rows.empty() || c.top >= bottom) {
                rows.emplace_back();
                bottom = c.top + c.height;
            }
            rows.back().push_back(id);
            // The row's bottom is the lowest bottom of any member so far, not only of the control
            // that opened it.
            bottom = std::max(bottom, c.top + c.height);
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto& row = rows[r];
            // Within a row, left decides the column.
            std::stable_sort(row.begin(), row.end(), [&](ControlId a, ControlId b) {
                return controls[a].left < controls[b].left;
            });
            for (std::size_t column = 0; column < row.size(); ++column)
                places[row[column]] = {static_cast<int>(r), static_cast<int>(column)};
        }
    }
    return places;
}

} // namespace forms
