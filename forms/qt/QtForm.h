#pragma once

#include "../Form.h"
#include "../FormSpec.h"
#include "QtControl.h"

#include <QObject>

#include <memory>
#include <vector>

class QWidget;

namespace forms::qt {

// A form as a fixed-size Qt top-level widget. It turns the widgets' signals and events into the
// form's events: Click, GotFocus and KeyPress.
class QtForm final : public QObject, public Form {
public:
    explicit QtForm(const FormSpec& spec);
    ~QtForm() override;

    QWidget& Window() const { return *window_; }

protected:
    NativeControl& Native(ControlId id) override { return *byId_[id]; }
    void ShowWindow() override;
    void CloseWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls(const FormSpec& spec);
    void ConnectLabels();
    void ConnectClicks();
    void SetTabOrder();
    QtControl* Find(const QObject* widget) const;
    bool FilterKeyPress(QtControl& control, QEvent& event);
    void MoveAmongOptions(const QtControl& from, int step);

    std::unique_ptr<QWidget> window_;
    std::vector<std::unique_ptr<QtControl>> controls_; // frames first
    std::vector<QtControl*> byId_;                     // in the table's order
    const QWidget* lastFocus_ = nullptr;
};

} // namespace forms::qt
