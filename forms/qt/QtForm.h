#pragma once

#include "../Form.h"
#include "../table/FormSpec.h"
#include "QtControl.h"

#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

class QWidget;

namespace forms::qt {

// A form as a fixed-size Qt top-level widget. It turns the widgets' signals and events into the
// form's events: Click, GotFocus and KeyPress. Its jobs each have a file, as on Win32:
//   QtForm.cpp            the window, and signals and events to the form's events
//   QtCreateControls.cpp  a widget for each row of the table
//   QtKeys.cpp            keys and input methods, as KeyPress sees them
//   QtAccessibility.cpp   what assistive technology is told
//   QtOptionFocus.cpp     the focus among the options of a control array
//   QtTabOrder.cpp        the order of the tab stops
//   QtFont.cpp            the font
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
    void ConnectButtons();
    QtControl* ControlOf(const QObject* widget) const;
    void CreateControls(const FormSpec& spec);
    bool FilterKeyPress(QtControl& control, QEvent& event);
    void ConnectLabels();
    void GroupOptions();
    void MoveAmongOptions(const QtControl& from, int step);
    void SetTabOrder();

    std::unique_ptr<QWidget> window_;
    std::vector<std::unique_ptr<QtControl>> controls_; // frames first
    std::vector<QtControl*> byId_;                     // in the table's order
    std::unordered_map<const QObject*, QtControl*> byWidget_;
};

} // namespace forms::qt
