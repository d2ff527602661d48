#pragma once

#include "core/CvState.h"
#include "forms/Form.h"
#include "forms/Handles.h"
#include "forms/table/FormSpec.h"

#include <array>
#include <memory>
#include <string>

// The program's only window: bit boxes and a value box, in Calculate or Determine mode.
class frmMain {
public:
    frmMain();

    // The window's description: every control's place, caption, font and start state.
    static const forms::FormSpec& Description();
    static std::string CreditLine();

    void Show() { form_->Show(); }
    const pelmora::CvState& State() const { return state_; }

private:
    void Form_Load();
    void cmdExit_Click();
    void chkBit_Click(int index);
    void cmdClear_Click();
    void optFunction_Click(int index);
    void txtCV_Value_GotFocus();
    void txtCV_Value_KeyPress(int& keyAscii);
    void cmdEvaluate_Click();

    void ClearBits();
    // The mode is not stored: the options say which it is.
    bool CalculateMode() const { return optFunction[0].Value(); }
    bool DetermineMode() const { return optFunction[1].Value(); }

    pelmora::CvState state_;
    std::unique_ptr<forms::Form> form_;

    // The controls the code reads or writes, checked against the window's table once.
    std::array<forms::OptionButton, 2> optFunction;
    forms::Frame Frame1;
    std::array<forms::CheckBox, pelmora::BitCount> chkBit;
    forms::TextBox txtCV_Value;
    forms::CommandButton cmdEvaluate;
    forms::Label lblCredit;
};
