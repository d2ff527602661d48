#pragma once

#include "FormSpec.h"

#include <vector>

namespace forms {

// Where a control stands when its window is too small for the described geometry and its
// controls flow in rows instead. Within each container (the window, or a frame), controls whose
// vertical extents overlap form one row; rows go top to bottom, and each reads left to right.
// A toolkit lays the rows out to the width it has, wrapping a row too wide for it.
struct FlowPlace {
    int row = 0;    // in its container, from the top
    int column = 0; // in its row, from the left
};

// By ControlId.
std::vector<FlowPlace> FlowPlaces(const FormSpec& spec);

} // namespace forms
