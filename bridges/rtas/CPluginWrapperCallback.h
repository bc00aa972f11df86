// The four requests of a hosted core that the RTAS core host passes on to its owner.
#pragma once

class CPluginWrapperCallback
{
  public:
    virtual ~CPluginWrapperCallback() = default;
    // The core asked for idle time.
    virtual void idle() = 0;
    // The core changed parameter index to value (0..1) and wants it recorded as automation.
    virtual void automate(int index, float value) = 0;
    // The core's parameter values changed as a whole.
    virtual void updateDisplay() = 0;
    // The core's editor changed its size.
    virtual void sizeWindow() = 0;
};
