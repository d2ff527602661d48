#pragma once

#include "tests/scenarios/ScenarioDriver.h"
#include "ui/frmMain.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace forms::win32 {
class Win32Control;
class Win32Form;
} // namespace forms::win32

// The scenarios on the Win32 front end: the real frmMain in its dialog window, driven by the
// Windows messages a user's input makes (BM_CLICK, mouse clicks, WM_KEYDOWN, WM_CHAR), each
// delivered through the program's own message loop.
class Win32ScenarioDriver final : public ScenarioDriver {
public:
    Win32ScenarioDriver();
    ~Win32ScenarioDriver() override;

    void Click(std::string_view control) override;
    void Press(std::string_view key) override;
    void Type(std::string_view text) override;
    void Compose(std::string_view text) override;
    void Paste(std::string_view text) override;
    void Close() override;

    std::string Text(std::string_view control) override;
    bool Checked(std::string_view control) override;
    bool Enabled(std::string_view control) override;
    bool ReadOnly(std::string_view control) override;
    std::string Focus() override;
    int CvValue() override;
    std::string ToolTip(std::string_view control) override;
    ControlPlace Place(std::string_view control) override;
    ControlFont Font(std::string_view control) override;
    WindowFacts Window() override;
    bool Shown() override;

    std::vector<forms::Message> Messages() override { return messages_; }
    int Beeps() override { return beeps_; }
    std::vector<std::string> ValueTexts() override { return valueTexts_; }
    void Forget() override;

private:
    static LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam);
    HWND Hwnd(std::string_view control) const;
    HWND FocusTarget() const;
    void ValueBoxChanged();

    std::unique_ptr<frmMain> window_;
    forms::win32::Win32Form* form_ = nullptr;
    HWND windowHandle_ = nullptr;
    HWND valueBox_ = nullptr;
    HHOOK hook_ = nullptr;
    std::vector<forms::Message> messages_;
    int beeps_ = 0;
    std::vector<std::string> valueTexts_;
    std::string lastValueText_;
};
