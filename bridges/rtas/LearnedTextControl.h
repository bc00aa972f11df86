// What the two learned controls share: the display texts of core parameter identifier - 2, learned by
// one sweep over positions = truncate((maximum - minimum) / step + 1) values (at most 256), all "0"
// until then, and the position a control value shows.
#pragma once

#include "bridges/rtas/LearnedTextTable.h"
#include "platform/rtas/CPluginControl_Continuous.h"

class CPluginWrapperInterface;

class LearnedTextControl : public virtual CPluginControl_Continuous
{
  public:
    int32_t GetNumSteps() const override { return learnedTextTable.positions(); }
    // Each learned control shows its texts in its own way.
    void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const override = 0;

    const LearnedTextTable& texts() const { return learnedTextTable; }

  protected:
    // The control base is built by the class below with the same minimum and maximum.
    LearnedTextControl(double minimum, double maximum, double step);

    // The sweep; with markInfinity the core's special characters become "oo dB".
    void learnTexts(CPluginWrapperInterface& coreHost, bool markInfinity);
    // The position controlValue shows: (v - minimum) x (n - 1) / (maximum - minimum) for its continuous
    // value v, truncated or rounded to the nearest, limited to 0 .. n - 1.
    int32_t positionOf(int32_t controlValue, bool rounded) const;

  private:
    LearnedTextTable learnedTextTable;
    double step;
};
