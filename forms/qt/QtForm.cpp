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
    // The font of the window's text box, if it has one, as that is the font its constructor
    // meets; the window's own font may show in none of its controls.
    const auto textBox =
        std::find_if(spec.controls.begin(), spec.controls.end(),
                     [](const ControlSpec& c) { return c.kind == ControlKind::TextBox; });
    const bool hasTextBox = textBox != spec.controls.end();
    const QtFontScope fontScope(hasTextBox ? textBox->fontSize : spec.fontSize,
                                hasTextBox && textBox->bold);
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
    ConnectButtons();
    GroupOptions();
    SetTabOrder();
}

QtForm::~QtForm() {
    // Tearing the widgets down moves the focus about; no handler may hear of it.
    MarkUnloaded();
    window_.reset();
}

void QtForm::ConnectButtons() {
    // A button's click raises Click; a check box's or option's every change is reported, and
    // the form decides what it raises.
    for (const auto& control : controls_) {
        auto* button = qobject_cast<QAbstractButton*>(&control->Widget());
        if (!button)
            continue;
        const ControlId id = control->Id();
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this,
                    [this, id, changed = control.get()](bool on) {
                        if (!changed->SettingByCode())
                            ValueChanged(id, on);
                    });
        else
            connect(button, &QAbstractButton::clicked, this, [this, id] { RaiseClick(id); });
    }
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
    // Every event of every widget passes here, paints too: the type first, the control after.
    switch (event->type()) {
    case QEvent::Close:
        if (watched == window_.get())
            MarkUnloaded();
        return false;
    case QEvent::FocusIn: {
        if (const QtControl* control = ControlOf(watched))
            FocusArrived(control->Id());
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::InputMethod: {
        QtControl* control = ControlOf(watched);
        return control && FilterKeyPress(*control, *event);
    }
    default:
        return false;
    }
}

QtControl* QtForm::ControlOf(const QObject* widget) const {
    const auto it = byWidget_.find(widget);
    return it == byWidget_.end() ? nullptr : it->second;
}

} // namespace forms::qt
