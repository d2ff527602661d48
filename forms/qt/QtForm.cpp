#include "QtForm.h"

#include "../ControlLookup.h"
#include "QtFonts.h"
#include "QtFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace forms::qt {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString controlName(const ControlSpec& spec) {
    QString name = toQString(spec.name);
    if (spec.index != NoIndex)
        name += QStringLiteral("(%1)").arg(spec.index);
    return name;
}

QString fromCode(int code) {
    const auto c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

// The widget for a control's kind, owned by its parent.
QWidget* makeWidget(const ControlSpec& spec, QWidget* parent) {
    const QString caption = toQString(spec.caption);
    switch (spec.kind) {
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Frame:
        return new QtFrame(caption, parent);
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
        return edit;
    }
    }
    return new QWidget(parent);
}

bool takesFocus(ControlKind kind) {
    return kind != ControlKind::Label && kind != ControlKind::Frame;
}

// The character a key press types, as the code a KeyPress handler sees. Backspace, Enter and
// Escape count as the control characters they stand for; keys that type nothing, and shortcuts,
// give nothing.
std::optional<int> typedCode(const QKeyEvent& key) {
    const auto modifiers = key.modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shortcut =
        (ctrl && !modifiers.testFlag(Qt::AltModifier)) || modifiers.testFlag(Qt::MetaModifier);
    if (shortcut)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const auto text = key.text().toUcs4();
    if (text.isEmpty() || text.front() < 0x20 || text.front() == 0x7f)
        return std::nullopt;
    return static_cast<int>(text.front());
}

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

// +1 for an arrow key that moves forward (Down, Right), -1 for one that moves back (Up, Left).
int arrowStep(const QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier)
        return 0;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

} // namespace

QtForm::QtForm(const FormSpec& spec) : window_(std::make_unique<QWidget>()) {
    const QtFonts fonts(spec.fontSize);
    QAccessible::installFactory(formWindowInterface);
    window_->setProperty(FormWindowProperty, true);
    window_->setObjectName(toQString(spec.name));
    window_->setWindowTitle(toQString(spec.caption));
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint);
    window_->setFixedSize(ToPixels(spec.clientWidth), ToPixels(spec.clientHeight));
    window_->setFont(QtFonts::Arial(spec.fontSize, false));
    if (spec.icon)
        window_->setWindowIcon(QPixmap(spec.icon));
    window_->installEventFilter(this);

    CreateControls(spec);
    ConnectLabels();
    ConnectClicks();
    SetTabOrder();
}

QtForm::~QtForm() {
    // Tearing the widgets down moves the focus about; no handler may hear of it.
    MarkUnloaded();
    window_.reset();
}

void QtForm::CreateControls(const FormSpec& spec) {
    // Frames first, so that the controls placed in them find their parent.
    std::vector<const ControlSpec*> ordered;
    for (const auto& control : spec.controls)
        ordered.push_back(&control);
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const ControlSpec* c) { return c->kind == ControlKind::Frame; });

    for (const ControlSpec* control : ordered) {
        QWidget* parent = window_.get();
        if (!control->container.empty())
            parent = &Named(control->container).Widget();

        QWidget& widget = *makeWidget(*control, parent);
        widget.setObjectName(controlName(*control));
        widget.setGeometry(ToPixels(control->left), ToPixels(control->top),
                           ToPixels(control->width), ToPixels(control->height));
        widget.setFont(QtFonts::Arial(control->fontSize, control->bold));
        widget.setEnabled(control->enabled);
        widget.setFocusPolicy(takesFocus(control->kind) ? Qt::StrongFocus : Qt::NoFocus);
        if (!control->toolTip.empty())
            widget.setToolTip(toQString(control->toolTip));
        if (!control->description.empty())
            widget.setAccessibleDescription(toQString(control->description));
        widget.installEventFilter(this);
        controls_.push_back(std::make_unique<QtControl>(*control, widget));
    }
}

void QtForm::ConnectLabels() {
    // The buddy relation is what assistive technology reports as "labelled by"; the label's caption
    // as it stands, colon included, is the name, the same text Qt would derive from the buddy.
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        auto* label = qobject_cast<QLabel*>(&control->Widget());
        if (!label || spec.labelFor.empty())
            continue;
        QWidget& target = Named(spec.labelFor).Widget();
        label->setBuddy(&target);
        target.setAccessibleName(label->text());
    }
}

void QtForm::ConnectClicks() {
    // Option buttons of one control array are one exclusive QButtonGroup with the index as id;
    // Tab then enters the group at its selected option and the arrow keys move within it. Check
    // boxes stay ungrouped, so that each is a tab stop of its own.
    std::map<std::string_view, QButtonGroup*> optionGroups;
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        auto* button = qobject_cast<QAbstractButton*>(&control->Widget());
        if (!button)
            continue;
        const std::string_view name = spec.name;
        const int index = spec.index;
        switch (spec.kind) {
        case ControlKind::CommandButton:
            connect(button, &QAbstractButton::clicked, this,
                    [this, name, index] { RaiseClick(name, index); });
            break;
        case ControlKind::CheckBox:
            // Every actual change, by the user or by code.
            connect(button, &QAbstractButton::toggled, this,
                    [this, name, index] { RaiseClick(name, index); });
            break;
        case ControlKind::OptionButton: {
            // Once it is the selected one.
            connect(button, &QAbstractButton::toggled, this, [this, name, index](bool on) {
                if (on)
                    RaiseClick(name, index);
            });
            if (index == NoIndex)
                break;
            auto& group = optionGroups[name];
            if (!group)
                group = new QButtonGroup(window_.get()); // owned by the window
            group->addButton(button, index);
            break;
        }
        default:
            break;
        }
    }
}

void QtForm::SetTabOrder() {
    std::vector<QtControl*> order;
    for (const auto& control : controls_)
        if (takesFocus(control->Spec().kind))
            order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(), [](const QtControl* a, const QtControl* b) {
        return a->Spec().tabIndex < b->Spec().tabIndex;
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(&order[i - 1]->Widget(), &order[i]->Widget());
    if (!order.empty())
        order.front()->Widget().setFocus(Qt::OtherFocusReason);
}

void QtForm::MoveAmongOptions(const QtControl& from, int step) {
    // All four arrows walk the options of one control array in tab index order and wrap round,
    // as in a group of option buttons on Windows. The focus moves first and the option is then
    // selected, so that a handler which moves the focus elsewhere has the last word.
    std::vector<QtControl*> options;
    for (const auto& control : controls_)
        if (control->Spec().kind == ControlKind::OptionButton &&
            control->Spec().name == from.Spec().name)
            options.push_back(control.get());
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

Control& QtForm::operator()(std::string_view name, int index) {
    return Named(name, index);
}

QtControl& QtForm::Named(std::string_view name, int index) const {
    return FindNamed(controls_, name, index);
}

QtControl* QtForm::Find(const QObject* widget) const {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&](const auto& control) { return &control->Widget() == widget; });
    return it == controls_.end() ? nullptr : it->get();
}

void QtForm::ShowWindow() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window_->size(),
                                                 screen->availableGeometry()));
    window_->show();
}

void QtForm::CloseWindow() {
    window_->close();
}

bool QtForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.get()) {
        if (event->type() == QEvent::Close)
            MarkUnloaded();
        return false;
    }
    QtControl* control = Find(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // The window coming back to the front, or a popup closing, hands the focus back to the
        // control that had it: that is no GotFocus.
        if (&control->Widget() != lastFocus_) {
            lastFocus_ = &control->Widget();
            RaiseGotFocus(control->Spec().name, control->Spec().index);
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        return FilterKeyPress(*control, *event);
    default:
        return false;
    }
}

bool QtForm::FilterKeyPress(QtControl& control, QEvent& event) {
    const ControlSpec& spec = control.Spec();
    if (event.type() == QEvent::InputMethod) {
        // Text composed by an input method passes the same rule, character by character.
        auto& input = static_cast<QInputMethodEvent&>(event);
        if (spec.kind != ControlKind::TextBox || input.commitString().isEmpty())
            return false;
        QString kept;
        for (const char32_t c : input.commitString().toUcs4()) {
            int code = static_cast<int>(c);
            RaiseKeyPress(spec.name, spec.index, code);
            if (code != 0)
                kept += fromCode(code);
        }
        input.setCommitString(kept, input.replacementStart(), input.replacementLength());
        return false;
    }

    auto& key = static_cast<QKeyEvent&>(event);
    if (spec.kind == ControlKind::OptionButton) {
        const auto step = arrowStep(key);
        if (step == 0)
            return false;
        MoveAmongOptions(control, step);
        return true;
    }
    if (spec.kind == ControlKind::CommandButton) {
        // Enter presses the focused button, as Space does.
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            static_cast<QAbstractButton&>(control.Widget()).click();
            return true;
        }
        return false;
    }
    if (spec.kind != ControlKind::TextBox)
        return false;
    const auto typed = typedCode(key);
    if (!typed)
        return false;
    int code = *typed;
    RaiseKeyPress(spec.name, spec.index, code);
    if (code == *typed)
        return false;
    if (code != 0) {
        auto& edit = static_cast<QLineEdit&>(control.Widget());
        if (!edit.isReadOnly())
            edit.insert(fromCode(code));
    }
    return true;
}

} // namespace forms::qt
