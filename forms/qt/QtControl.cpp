#include "QtControl.h"

#include "Text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace forms::qt {

namespace {
// QLineEdit's own default length limit, which stands for none.
constexpr int NoLimit = 32767;
} // namespace

std::string QtControl::Caption() const {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget_))
        text = label->text();
    else if (const auto* frame = qobject_cast<const QGroupBox*>(&widget_))
        text = frame->title();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget_))
        text = button->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget_))
        text = edit->text();
    return text.toStdString();
}

void QtControl::SetCaption(std::string_view caption) {
    const QString text = ToQString(caption);
    if (auto* label = qobject_cast<QLabel*>(&widget_)) {
        label->setText(text);
        if (QWidget* named = label->buddy())
            named->setAccessibleName(text);
    } else if (auto* frame = qobject_cast<QGroupBox*>(&widget_))
        frame->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget_))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        edit->setText(text);
}

bool QtControl::Value() const {
    const auto* button = qobject_cast<const QAbstractButton*>(&widget_);
    return button && button->isCheckable() && button->isChecked();
}

void QtControl::SetValue(bool value) {
    auto* button = qobject_cast<QAbstractButton*>(&widget_);
    if (!button || !button->isCheckable())
        return;
    // The form reports a change made by code itself, as on every front end: the toggled signal
    // this sends is no second report (QtForm).
    const QScopedValueRollback<bool> byCode(settingByCode_, true);
    // Qt keeps one option of a group selected; code may clear it, as on Win32 and the web.
    const bool exclusive = button->autoExclusive();
    if (!value)
        button->setAutoExclusive(false);
    button->setChecked(value);
    button->setAutoExclusive(exclusive);
}

bool QtControl::Enabled() const {
    return widget_.isEnabled();
}

void QtControl::SetEnabled(bool enabled) {
    widget_.setEnabled(enabled);
}

bool QtControl::Locked() const {
    const auto* edit = qobject_cast<const QLineEdit*>(&widget_);
    return edit && edit->isReadOnly();
}

void QtControl::SetLocked(bool locked) {
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        edit->setReadOnly(locked);
}

int QtControl::MaxLength() const {
    const auto* edit = qobject_cast<const QLineEdit*>(&widget_);
    return edit && edit->maxLength() != NoLimit ? edit->maxLength() : 0;
}

void QtControl::SetMaxLength(int length) {
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_))
        edit->setMaxLength(length > 0 ? length : NoLimit);
}

void QtControl::SetFocus() {
    widget_.setFocus(Qt::OtherFocusReason);
}

} // namespace forms::qt
