#pragma once

#include "forms/Message.h"

#include <string>
#include <string_view>
#include <vector>

// Where a control stands, in pixels from its container's corner.
struct ControlPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

struct ControlFont {
    std::string family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct WindowFacts {
    std::string caption;
    int clientWidth = 0; // pixels
    int clientHeight = 0;
    bool resizable = false;
    bool minimiseBox = false;
    bool maximiseBox = false;
    int offCentreX = 0; // window centre less the centre of its screen's work area, pixels
    int offCentreY = 0;
    int iconWidth = 0;
    int iconHeight = 0;
};

// A shown, active frmMain on one front end, driven by that toolkit's real input events.
// Controls are named as in the window's table: "chkBit(7)", "txtCV_Value".
class ScenarioDriver {
public:
    ScenarioDriver() = default;
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;
    virtual ~ScenarioDriver() = default;

    // Input as a user gives it. A click on a disabled control does nothing; keys and typed
    // text go to the control with the focus. Keys: Backspace, Enter, Escape, Space, Tab,
    // Delete, Left, Right, Up, Down, Home, End, and Ctrl+ a letter or one of those (Ctrl+C,
    // Ctrl+Backspace).
    virtual void Click(std::string_view control) = 0;
    virtual void Press(std::string_view key) = 0;
    virtual void Type(std::string_view text) = 0;
    // Text an input method commits at once (a Japanese word once converted). A front end whose
    // toolkit gives it no path of its own gets it typed.
    virtual void Compose(std::string_view text) { Type(text); }
    // The text put on the clipboard, then Ctrl+V to the control with the focus.
    virtual void Paste(std::string_view text) = 0;
    // The close box of the title bar.
    virtual void Close() = 0;

    // What the window shows.
    virtual std::string Text(std::string_view control) = 0;
    virtual bool Checked(std::string_view control) = 0; // ticked, or selected
    virtual bool Enabled(std::string_view control) = 0;
    virtual bool ReadOnly(std::string_view control) = 0;
    virtual std::string Focus() = 0; // the focused control's name, empty if none of the form's
    virtual int CvValue() = 0;
    virtual std::string ToolTip(std::string_view control) = 0;
    virtual ControlPlace Place(std::string_view control) = 0;
    // Whether the window shows its described geometry; a page on a small screen lays the same
    // controls out in rows instead, and its places and client size are not the table's.
    virtual bool FixedGeometry() { return true; }
    virtual ControlFont Font(std::string_view control) = 0;
    virtual WindowFacts Window() = 0;
    virtual bool Shown() = 0;

    // What happened since the window was shown or since Forget().
    virtual std::vector<forms::Message> Messages() = 0;
    virtual int Beeps() = 0;
    virtual std::vector<std::string> ValueTexts() = 0; // each text the value box took, in order
    virtual void Forget() = 0;
};
