#pragma once

#include "tests/scenarios/ScenarioDriver.h"

#include <string>
#include <string_view>
#include <vector>

// The scenarios on the web front end: each step goes to the page in the browser engine
// PELMORA_ENGINE names (Chromium, Firefox or WebKit), where it becomes trusted input through that
// engine's automation, and each question is answered from the page's DOM. Every driver is a fresh
// page; message boxes are noted and dismissed with Enter.
class WebScenarioDriver final : public ScenarioDriver {
public:
    WebScenarioDriver();
    ~WebScenarioDriver() override;

    void Click(std::string_view control) override;
    void Press(std::string_view key) override;
    void Type(std::string_view text) override;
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
    bool FixedGeometry() override;
    ControlFont Font(std::string_view control) override;
    WindowFacts Window() override;
    bool Shown() override;

    std::vector<forms::Message> Messages() override;
    int Beeps() override;
    std::vector<std::string> ValueTexts() override;
    void Forget() override;

    // Closes the browser once every scenario has run.
    static void Stop();
};
