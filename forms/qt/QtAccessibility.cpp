// What assistive technology is told: the window is a window, and a label names its control.
#include "QtAccessibility.h"

#include "QtForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace forms::qt {

namespace {

// Marks a top-level widget as a form's window.
constexpr const char* FormWindowProperty = "formsWindow";

// A plain top-level QWidget tells assistive technology it is a client area; a form's window is a
// window (a frame with a title, to a screen reader). The interface is owned by Qt's accessibility
// cache, which deletes it with the widget.
QAccessibleInterface* formWindowInterface(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->isWindow() && widget->property(FormWindowProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void MarkFormWindow(QWidget& window) {
    QAccessible::installFactory(formWindowInterface);
    window.setProperty(FormWindowProperty, true);
}

void QtForm::ConnectLabels() {
    // The buddy relation is what assistive technology reports as "labelled by"; the label's caption
    // as it stands, colon included, is the name, the same text Qt would derive from the buddy.
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        auto* label = qobject_cast<QLabel*>(&control->Widget());
        if (!label || spec.labelFor.empty())
            continue;
        QWidget& target = byId_[IdOf(spec.labelFor)]->Widget();
        label->setBuddy(&target);
        target.setAccessibleName(label->text());
    }
}

} // namespace forms::qt
