// The focus among the options of a control array: Tab enters at the selected one, the arrow
// keys move among them.
#include "QtForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

#include <algorithm>
#include <map>

namespace forms::qt {

void QtForm::GroupOptions() {
    // Option buttons of one control array are one exclusive QButtonGroup with the index as id;
    // Tab then enters the group at its selected option and the arrow keys move within it. Check
    // boxes stay ungrouped, so that each is a tab stop of its own.
    std::map<ControlId, QButtonGroup*> optionGroups; // by the array's first member
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        if (spec.kind != ControlKind::OptionButton || spec.index == NoIndex)
            continue;
        auto& group = optionGroups[MembersOf(control->Id()).front()];
        if (!group)
            group = new QButtonGroup(window_.get()); // owned by the window
        group->addButton(static_cast<QAbstractButton*>(&control->Widget()), spec.index);
    }
}

void QtForm::MoveAmongOptions(const QtControl& from, int step) {
    // All four arrows walk the options of one control array in tab index order and wrap round,
    // as in a group of option buttons on Windows. The focus moves first and the option is then
    // selected, so that a handler which moves the focus elsewhere has the last word.
    std::vector<QtControl*> options;
    for (const ControlId id : MembersOf(from.Id()))
        options.push_back(byId_[id]);
    std::stable_sort(options.begin(), options.end(), [](const QtControl* a, const QtControl* b) {
        return a->Spec().tabIndex < b->Spec().tabIndex;
    });
    const auto count = static_cast<std::ptrdiff_t>(options.size());
    const auto at = std::find(options.begin(), options.end(), &from) - options.begin();
    for (std::ptrdiff_t i = 1; i < count; ++i) {
        QtControl& next =
            *options[static_cast<std::size_t>(((at + step * i) % count + count) % count)];
        QWidget& widget = next.Widget();
        if (!widget.isEnabled() || widget.isHidden())
            continue;
        widget.setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        static_cast<QAbstractButton&>(widget).click();
        return;
    }
}

} // namespace forms::qt
