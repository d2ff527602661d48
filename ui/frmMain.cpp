#include "frmMain.h"

#include "PelmoraVersion.h"
#include "forms/Interaction.h"
#include "forms/Platform.h"

#include <array>

namespace {

#include "pelmora.xpm"

using forms::ControlKind;
using forms::ControlSpec;

constexpr std::string_view CalculateCaption = "Check the boxes to set the bits";
constexpr std::string_view DetermineCaption = "Enter the CV value to evaluate (0-255)";

// The bit box for bit i stands at 240 + (7 - i) x 1080 twips in the frame, most significant left.
constexpr ControlSpec bitBox(int bit, std::string_view caption, std::string_view description) {
    return {.kind = ControlKind::CheckBox,
            .name = "chkBit",
            .index = bit,
            .container = "Frame1",
            .left = 240 + (7 - bit) * 1080,
            .top = 600,
            .width = 975,
            .height = 375,
            .caption = caption,
            .fontSize = 12,
            .bold = true,
            .tabIndex = 7 + bit,
            .description = description};
}

constexpr std::array<ControlSpec, 17> controls{{
    {.kind = ControlKind::OptionButton,
     .name = "optFunction",
     .index = 0,
     .left = 480,
     .top = 360,
     .width = 2415,
     .height = 255,
     .caption = "Calculate CV Value",
     .fontSize = 12,
     .toolTip = " Set the individual bits to calculate the CV value ",
     .tabIndex = 1,
     .value = true},
    {.kind = ControlKind::OptionButton,
     .name = "optFunction",
     .index = 1,
     .left = 3240,
     .top = 360,
     .width = 2415,
     .height = 255,
     .caption = "Determine CV Bits",
     .fontSize = 12,
     .toolTip = " Enter the CV value to determine the indivdual bits ",
     .tabIndex = 2},
    {.kind = ControlKind::Frame,
     .name = "Frame1",
     .left = 240,
     .top = 960,
     .width = 8895,
     .height = 2295,
     .caption = CalculateCaption,
     .fontSize = 12,
     .tabIndex = 3},
    bitBox(7, "Bit 7", "weight 128"),
    bitBox(6, "Bit 6", "weight 64"),
    bitBox(5, "Bit 5", "weight 32"),
    bitBox(4, "Bit 4", "weight 16"),
    bitBox(3, "Bit 3", "weight 8"),
    bitBox(2, "Bit 2", "weight 4"),
    bitBox(1, "Bit 1", "weight 2"),
    bitBox(0, "Bit 0", "weight 1"),
    {.kind = ControlKind::Label,
     .name = "lblCV_Value",
     .container = "Frame1",
     .left = 240,
     .top = 1480,
     .width = 1455,
     .height = 375,
     .caption = "CV Value:",
     .fontSize = 14.25,
     .bold = true,
     .tabIndex = 15,
     .labelFor = "txtCV_Value"},
    // The stored text is overwritten by Form_Load before the window is first shown.
    {.kind = ControlKind::TextBox,
     .name = "txtCV_Value",
     .container = "Frame1",
     .left = 1680,
     .top = 1440,
     .width = 855,
     .height = 495,
     .caption = "255",
     .fontSize = 14.25,
     .bold = true,
     .tabIndex = 6,
     .locked = true,
     .maxLength = 3,
     .centred = true},
    {.kind = ControlKind::CommandButton,
     .name = "cmdEvaluate",
     .container = "Frame1",
     .left = 2880,
     .top = 1440,
     .width = 2775,
     .height = 495,
     .caption = "Evaluate",
     .fontSize = 12,
     .tabIndex = 4,
     .enabled = false},
    {.kind = ControlKind::CommandButton,
     .name = "cmdClear",
     .container = "Frame1",
     .left = 5880,
     .top = 1440,
     .width = 2775,
     .height = 495,
     .caption = "Clear",
     .fontSize = 12,
     .tabIndex = 5},
    {.kind = ControlKind::CommandButton,
     .name = "cmdExit",
     .left = 7680,
     .top = 3480,
     .width = 1215,
     .height = 495,
     .caption = "Exit",
     .fontSize = 12,
     .toolTip = " Exit the program ",
     .tabIndex = 16},
    {.kind = ControlKind::Label,
     .name = "lblCredit",
     .left = 480,
     .top = 3720,
     .width = 4095,
     .height = 255,
     .fontSize = 9,
     .tabIndex = 0},
}};

constexpr forms::FormSpec description{.name = "frmMain",
                                      .caption = "Pelmora",
                                      .clientWidth = 9375,
                                      .clientHeight = 4260,
                                      .fontSize = 8.25,
                                      .icon = pelmora_xpm,
                                      .controls = controls};

} // namespace

const forms::FormSpec& frmMain::Description() {
    return description;
}

std::string frmMain::CreditLine() {
    const std::string version =
        std::to_string(pelmora::VersionMajor) + "." + std::to_string(pelmora::VersionMinor);
    return "Pelmora v" + version + " " + "\u00a9" + " " + "2026 The Pelmora authors";
}

frmMain::frmMain() : form_(forms::platform::CreateForm(description)) {
    form_->OnLoad([this] { Form_Load(); });
    form_->OnClick("cmdExit", [this](int) { cmdExit_Click(); });
    form_->OnClick("chkBit", [this](int index) { chkBit_Click(index); });
    form_->OnClick("cmdClear", [this](int) { cmdClear_Click(); });
    form_->OnClick("optFunction", [this](int index) { optFunction_Click(index); });
    form_->OnGotFocus("txtCV_Value", [this](int) { txtCV_Value_GotFocus(); });
    form_->OnKeyPress("txtCV_Value",
                      [this](int, int& keyAscii) { txtCV_Value_KeyPress(keyAscii); });
    form_->OnClick("cmdEvaluate", [this](int) { cmdEvaluate_Click(); });
}

void frmMain::Form_Load() {
    lblCredit().SetCaption(CreditLine());
    state_.CV_Value = 0;
    txtCV_Value().SetText("0");
    state_.Initialise();
}

void frmMain::cmdExit_Click() {
    form_->Unload();
    forms::End();
}

void frmMain::chkBit_Click(int index) {
    if (!CalculateMode())
        return;
    state_.ApplyBit(index, chkBit(index).Value());
    txtCV_Value().SetText(state_.ValueText());
}

void frmMain::ClearBits() {
    for (int bit = 0; bit < pelmora::CvState::BitCount; ++bit)
        chkBit(bit).SetValue(false);
}

void frmMain::cmdClear_Click() {
    ClearBits();
    if (optFunction(1).Value()) {
        txtCV_Value().SetText("");
        txtCV_Value().SetFocus();
    }
}

void frmMain::optFunction_Click(int /*index*/) {
    ClearBits();
    if (CalculateMode()) {
        Frame1().SetCaption(CalculateCaption);
        cmdEvaluate().SetEnabled(false);
        txtCV_Value().SetLocked(true);
        txtCV_Value().SetText("0");
        state_.Reset();
    } else {
        Frame1().SetCaption(DetermineCaption);
        cmdEvaluate().SetEnabled(true);
        txtCV_Value().SetLocked(false);
        txtCV_Value().SetText("");
        txtCV_Value().SetFocus();
    }
}

void frmMain::txtCV_Value_GotFocus() {
    if (optFunction(1).Value())
        ClearBits();
}

void frmMain::txtCV_Value_KeyPress(int& keyAscii) {
    if (!pelmora::CvState::IsDigitKey(keyAscii)) {
        keyAscii = 0;
        forms::Beep();
    }
}

void frmMain::cmdEvaluate_Click() {
    ClearBits();
    const auto entry = pelmora::CvState::CheckEntry(txtCV_Value().Text());
    switch (entry.kind) {
    case pelmora::EntryResult::Kind::Empty:
        forms::MsgBox("Enter a value between 0 and 255", forms::MsgBoxStyle::Exclamation,
                      "CV Value Required");
        txtCV_Value().SetFocus();
        break;
    case pelmora::EntryResult::Kind::OutOfRange:
        forms::MsgBox("CV Value MUST be between 0 and 255", forms::MsgBoxStyle::Critical,
                      "Value Out of Range");
        txtCV_Value().SetText("");
        txtCV_Value().SetFocus();
        break;
    case pelmora::EntryResult::Kind::Value: {
        const auto split = pelmora::CvState::SplitValue(entry.value);
        for (std::size_t i = 0; i < split.setCount; ++i)
            chkBit(split.order[i]).SetValue(true);
        break;
    }
    }
}
