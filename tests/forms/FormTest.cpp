// The rules the forms runtime keeps for every toolkit, on a form whose controls are plain values:
// which Click a change of value raises, which arrival of the focus raises GotFocus, and that a
// control must come from the window's own table.
#include "forms/Form.h"
#include "forms/table/ControlRef.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using forms::ControlId;
using forms::ControlKind;
using forms::ControlSpec;
using forms::NoIndex;

constexpr std::array<ControlSpec, 4> controls{{
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 0},
    {.kind = ControlKind::CheckBox, .name = "chkBit", .index = 1},
    {.kind = ControlKind::OptionButton, .name = "optFunction", .index = 0, .value = true},
    {.kind = ControlKind::OptionButton, .name = "optFunction", .index = 1},
}};
constexpr forms::FormSpec window{.name = "frmTest", .controls = controls};
// Another window with rows just like these, but a table of its own.
constexpr std::array<ControlSpec, 4> otherControls = controls;
constexpr forms::FormSpec otherWindow{.name = "frmOther", .controls = otherControls};

template <forms::ControlName Name, int Index = NoIndex>
constexpr forms::ControlRef<window, Name, Index> Control{};
template <forms::ControlName Name, int Index = NoIndex>
constexpr forms::ControlRef<otherWindow, Name, Index> OtherControl{};

// A control that only holds its value; like a toolkit's, it tells nobody when code sets it.
class PlainControl final : public forms::NativeControl {
public:
    explicit PlainControl(bool value) : value_(value) {}

    std::string Caption() const override { return {}; }
    void SetCaption(std::string_view /*caption*/) override {}
    bool Value() const override { return value_; }
    void SetValue(bool value) override { value_ = value; }
    bool Enabled() const override { return true; }
    void SetEnabled(bool /*enabled*/) override {}
    bool Locked() const override { return false; }
    void SetLocked(bool /*locked*/) override {}
    int MaxLength() const override { return 0; }
    void SetMaxLength(int /*length*/) override {}
    void SetFocus() override {}

private:
    bool value_;
};

// A form whose test plays the toolkit: it reports values as a toolkit would.
class PlainForm final : public forms::Form {
public:
    explicit PlainForm(const forms::FormSpec& spec) : Form(spec) {
        for (const ControlSpec& control : spec.controls)
            controls_.push_back(std::make_unique<PlainControl>(control.value));
    }

    using Form::FocusArrived;
    using Form::ValueChanged;

protected:
    forms::NativeControl& Native(ControlId id) override { return *controls_[id]; }
    void ShowWindow() override {}
    void CloseWindow() override {}

private:
    std::vector<std::unique_ptr<PlainControl>> controls_;
};

class FormTest : public ::testing::Test {
protected:
    FormTest() {
        form_.OnClick(Control<"chkBit">,
                      [this](int index) { clicks_.push_back("chkBit" + std::to_string(index)); });
        form_.OnClick(Control<"optFunction">, [this](int index) {
            clicks_.push_back("optFunction" + std::to_string(index));
        });
    }

    PlainForm form_{window};
    std::vector<std::string> clicks_;
};

TEST_F(FormTest, CheckBoxRaisesClickOnEveryActualChangeByCode) {
    auto bit = form_(Control<"chkBit", 1>);
    bit.SetValue(true);
    bit.SetValue(true);
    bit.SetValue(false);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"chkBit1", "chkBit1"}));
}

TEST_F(FormTest, ReportsOfAValueCountOnlyWhenItChanged) {
    // What the user did, reported as toolkits do: Qt once per change, Windows also for a click
    // that changed nothing, and the report of a change made by code after the form's own.
    struct Report {
        ControlId id;
        bool value;
    };
    const std::vector<Report> reports{{0, true}, {0, true},  {0, false}, {3, true},
                                      {3, true}, {2, false}, {2, true},  {3, false}};
    for (const Report& report : reports)
        form_.ValueChanged(report.id, report.value);
    EXPECT_EQ(clicks_,
              (std::vector<std::string>{"chkBit0", "chkBit0", "optFunction1", "optFunction0"}));
}

TEST_F(FormTest, OptionRaisesClickOnceItBecomesTheSelectedOne) {
    auto options = form_.Members(Control<"optFunction">);
    options[0].SetValue(true); // already selected: nothing
    options[1].SetValue(true);
    EXPECT_FALSE(options[0].Value());
    options[1].SetValue(true);
    options[0].SetValue(true);
    EXPECT_FALSE(options[1].Value());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"optFunction1", "optFunction0"}));
}

TEST_F(FormTest, FocusComingBackToTheControlThatHadItIsNoGotFocus) {
    std::vector<int> gotFocus;
    form_.OnGotFocus(Control<"chkBit">, [&](int index) { gotFocus.push_back(index); });
    // Arrivals as front ends report them: the window coming back to the front, or a message box
    // closing, reports the control that had the focus again.
    for (const ControlId id : std::vector<ControlId>{0, 0, 1, 1, 0, 2, 0})
        form_.FocusArrived(id);
    EXPECT_EQ(gotFocus, (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(FormTest, RefusesAControlOfAnotherWindowsTable) {
    const auto expectRefused = [](const auto& use) {
        try {
            use();
            ADD_FAILURE() << "a control of another window's table was taken";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "a control of another window's table");
        }
    };
    expectRefused([&] { form_(OtherControl<"chkBit", 0>); });
    expectRefused([&] { form_(OtherControl<"chkBit">, 1); });
    expectRefused([&] { form_.Members(OtherControl<"optFunction">); });
    expectRefused([&] { form_.OnClick(OtherControl<"chkBit">, [](int) {}); });
}

} // namespace
