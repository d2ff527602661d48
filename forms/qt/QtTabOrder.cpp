// The order Tab walks the controls in: the table's tab indexes.
#include "QtForm.h"

#include "../table/Event.h"

#include <QWidget>

#include <algorithm>

namespace forms::qt {

// Only kinds that take the focus join the chain. stable_sort keeps table order among equal tab
// indexes, so two controls with tabIndex 2 follow in the order of their rows.
void QtForm::SetTabOrder() {
    std::vector<QtControl*> order;
    for (const auto& control : controls_)
        if (TakesFocus(control->Spec().kind))
            order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(), [](const QtControl* a, const QtControl* b) {
        return a->Spec().tabIndex < b->Spec().tabIndex;
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(&order[i - 1]->Widget(), &order[i]->Widget());
    // The lowest tab index starts with the focus; with no focusable control, nothing is focused.
    if (!order.empty())
        order.front()->Widget().setFocus(Qt::OtherFocusReason);
}

} // namespace forms::qt
