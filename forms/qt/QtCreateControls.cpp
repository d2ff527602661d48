// Building the widgets: one Qt widget for each row of the table, of its kind.
#include "QtForm.h"

#include "../Language.h"
#include "../table/Event.h"
#include "QtFont.h"
#include "QtFrame.h"
#include "Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace forms::qt {

namespace {

// The widget for a control's kind, owned by its parent.
QWidget* makeWidget(const ControlSpec& spec, QWidget* parent) {
    const QString caption = ToQString(Tr(spec.caption));
    switch (spec.kind) {
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Frame: {
        // A group box measures its title as it gets it: given after its own font, the
        // window's font, which no control shows, is never loaded for it.
        auto* frame = new QtFrame(QString(), parent);
        frame->setFont(ArialFont(spec.fontSize, spec.bold));
        frame->setTitle(caption);
        return frame;
    }
    case ControlKind::CommandButton:
        return new QPushButton(caption, parent);
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(caption, parent);
        box->setChecked(spec.value);
        return box;
    }
    case ControlKind::OptionButton: {
        auto* option = new QRadioButton(caption, parent);
        option->setChecked(spec.value);
        return option;
    }
    case ControlKind::TextBox: {
        auto* edit = new QLineEdit(caption, parent);
        if (spec.maxLength > 0)
            edit->setMaxLength(spec.maxLength);
        edit->setAlignment(spec.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        edit->setReadOnly(spec.locked);
        // A touch screen's keyboard then opens on its digits.
        if (spec.numericKeypad)
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
        return edit;
    }
    }
    return new QWidget(parent);
}

} // namespace

void QtForm::CreateControls(const FormSpec& spec) {
    // Frames first, so that the controls placed in them find their parent.
    std::vector<ControlId> ordered;
    ordered.reserve(spec.controls.size());
    for (ControlId id = 0; id < spec.controls.size(); ++id)
        ordered.push_back(id);
    std::stable_partition(ordered.begin(), ordered.end(), [&](ControlId id) {
        return spec.controls[id].kind == ControlKind::Frame;
    });

    for (const ControlId id : ordered) {
        const ControlSpec* control = &spec.controls[id];
        QWidget* parent = window_.get();
        if (const auto container = ContainerOf(id))
            parent = &byId_[*container]->Widget();

        QWidget& widget = *makeWidget(*control, parent);
        widget.setObjectName(ToQString(DisplayName(*control)));
        widget.setGeometry(ToPixels(control->left), ToPixels(control->top),
                           ToPixels(control->width), ToPixels(control->height));
        widget.setFont(ArialFont(control->fontSize, control->bold));
        widget.setEnabled(control->enabled);
        widget.setFocusPolicy(TakesFocus(control->kind) ? Qt::StrongFocus : Qt::NoFocus);
        if (!control->toolTip.empty())
            widget.setToolTip(ToQString(Tr(control->toolTip)));
        if (!control->description.empty())
            widget.setAccessibleDescription(ToQString(Tr(control->description)));
        widget.installEventFilter(this);
        controls_.push_back(std::make_unique<QtControl>(id, *control, widget));
        byId_[id] = controls_.back().get();
        byWidget_[&widget] = byId_[id];
    }
}

} // namespace forms::qt
