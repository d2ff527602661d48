/*
 * Declares the Qt scenario driver, which owns one MainWindow and routes every scenario action and
 * query to it. Actions send real events to the window's widgets, and queries read widget state
 * back. Messages, Beeps and ValueTexts return what the window has recorded, and Forget passes on
 * to the window's own forget.
 */
#pragma once

#include "ScenarioDriver.h"
#include "tests/window/MainWindow.h"

// The scenarios on the Qt front end: real widgets, real mouse and key events through Qt Test.
class QtScenarioDriver final : public ScenarioDriver {
public:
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

    // Returns a copy of the messages the window has recorded so far.
    std::vector<forms::Message> Messages() override { return window_.messages; }
    int Beeps() override { return window_.beeps; }
    std::vector<std::string> ValueTexts() override;
    void Forget() override { window_.forget(); }

private:
    QWidget* Find(std::string_view control) const;
    QWidget* FocusTarget() const;

    // Created and destroyed with the driver, so each driver has a window of its own.
    MainWindow window_;
};
