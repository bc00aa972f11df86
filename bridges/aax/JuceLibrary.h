// The counted initialisation of JUCE inside the bridge: the first user starts JUCE and its message
// thread (as a host process runs one: the processors' timers fire there), the last stops both.
#pragma once

namespace tev
{

class JuceLibrary
{
  public:
    static void acquire();
    static void release();

    // Holds an initialisation for a scope.
    struct Scoped
    {
        Scoped() { acquire(); }
        ~Scoped() { release(); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
    };
};

} // namespace tev
