// The window, and the widgets' signals and events turned into the form's events.
#include "QtForm.h"

#include "../Language.h"
#include "QtAccessibility.h"
#include "QtFont.h"
#include "QtFontScope.h"
#include "QtTranslations.h"
#include "Text.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace forms::qt {

QtForm::QtForm(const FormSpec& spec)
    : Form(spec), window_(std::make_unique<QWidget>()), byId_(spec.controls.size()) {
    TranslateQtsOwnWords();
    const QtFontScope fontScope(spec.fontSize);
    MarkFormWindow(*window_);
    window_->setObjectName(ToQString(spec.name));
    window_->setWindowTitle(ToQString(Tr(spec.caption)));
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint);
    window_->setFixedSize(ToPixels(spec.clientWidth), ToPixels(spec.clientHeight));
    window_->setFont(ArialFont(spec.fontSize, false));
    if (spec.icon)
        window_->setWindowIcon(QPixmap(spec.icon));
    window_->installEventFilter(this);

    CreateControls(spec);
    ConnectLabels();
    ConnectClicks();
    GroupOptions();
    SetTabOrder();
}

QtForm::~QtForm() {
    // Tearing the widgets down moves the focus about; no handler may hear of it.
    MarkUnloaded();
    window_.reset();
}

void QtForm::ConnectClicks() {
    for (const auto& control : controls_) {
        auto* button = qobject_cast<QAbstractButton*>(&control->Widget());
        if (!button)
            continue;
        const ControlId id = control->Id();
        switch (control->Spec().kind) {
        case ControlKind::CommandButton:
            connect(button, &QAbstractButton::clicked, this, [this, id] { RaiseClick(id); });
            break;
        case ControlKind::CheckBox:
            // Every actual change, by the user or by code.
            connect(button, &QAbstractButton::toggled, this, [this, id] { RaiseClick(id); });
            break;
        case ControlKind::OptionButton:
            // Once it is the selected one.
            connect(button, &QAbstractButton::toggled, this, [this, id](bool on) {
                if (on)
                    RaiseClick(id);
            });
            break;
        default:
            break;
        }
    }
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
            RaiseGotFocus(control->Id());
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        return FilterKeyPress(*control, *event);
    default:
        return false;
    }
}

} // namespace forms::qt
