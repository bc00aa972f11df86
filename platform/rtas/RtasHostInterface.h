// The faces our RTAS layer turns to the host: the plug-in with its group and effect types, the
// processes it creates and their controls. The host reaches a plug-in library only through these
// virtual interfaces and the entry points of RtasEntry.h.
#pragma once

#include "platform/rtas/RtasTypes.h"

#include <cstddef>

// One control of a process as the host sees it.
class IRtasControl
{
  public:
    // The names, long to short, separated by line breaks.
    virtual const char* names() const = 0;
    // What kind of control it is, in words ("two-state", "linear", ...).
    virtual const char* kind() const = 0;
    virtual int32_t numSteps() const = 0;
    virtual bool isAutomatable() const = 0;
    virtual int32_t defaultValue() const = 0;
    // The display text of control value, at most maxChars characters.
    virtual void valueString(char* text, int32_t maxChars, int32_t controlValue) const = 0;

  protected:
    ~IRtasControl() = default;
};

// One instance of the effect (a real-time or an AudioSuite process).
class IRtasProcess
{
  public:
    // Destroys the process; the host may not touch it afterwards.
    virtual void release() = 0;

    // The set-up after construction and before the first render.
    virtual void setUp() = 0;

    // Controls, numbered from 1.
    virtual int32_t numControls() const = 0;
    virtual const IRtasControl* control(int32_t index) const = 0;
    virtual int32_t masterBypassIndex() const = 0;
    virtual int32_t controlValue(int32_t index) const = 0;
    // The host changes a control (user or automation playback).
    virtual void hostSetControlValue(int32_t index, int32_t value) = 0;
    // Control changes the plug-in made itself since the last call (automation it asks to record):
    // copies up to capacity (index, value) pairs, answers how many there were.
    virtual int32_t takePlugInChanges(int32_t* indices, int32_t* values, int32_t capacity) = 0;

    // Chunks the process registered, and their transfer.
    virtual int32_t numChunks() const = 0;
    virtual OSType chunkID(int32_t n) const = 0;
    virtual const char* chunkName(int32_t n) const = 0;
    virtual int32_t chunkSize(OSType id) const = 0; // data plus the 56-byte header
    virtual ComponentResult getChunk(OSType id, SFicPlugInChunk* chunk) = 0;
    virtual ComponentResult setChunk(OSType id, SFicPlugInChunk* chunk) = 0;

    // Delay in samples.
    virtual ComponentResult delaySamples(int32_t* samples) = 0;
    // A new sample rate of the session.
    virtual ComponentResult setSampleRate(int32_t rate) = 0;

    // View.
    virtual void viewRect(Rect16* rect) = 0;
    virtual void viewPort(RtasViewPort* port) = 0;
    virtual void viewEvent(const RtasViewEvent* event) = 0;
    virtual void viewDraw() = 0;
    virtual void idle() = 0;
    virtual void extraIdle(int32_t argument) = 0;

    // Audio: signal 0 and 1 of each side (null for a signal the stem lacks), the side chain (null
    // when none is connected), one render, and the counts the render left.
    virtual void setInputSignal(int32_t channel, float* samples, int32_t count) = 0;
    virtual void setOutputSignal(int32_t channel, float* samples) = 0;
    virtual void setSideChain(float* samples, int32_t count) = 0;
    virtual int32_t render() = 0;
    virtual int32_t inputCount(int32_t channel) const = 0;
    virtual int32_t outputCount(int32_t channel) const = 0;
    // AudioSuite: the start of a pass and the position mapping.
    virtual ComponentResult startPass() = 0;
    virtual ComponentResult mapPosition(int16_t channel, int64_t outputPosition, int64_t* inputPosition) = 0;

    // MIDI the host delivers to the process's MIDI node before the next render.
    virtual bool deliverMidi(const RtasMidiEvent* events, int32_t count) = 0;

  protected:
    ~IRtasProcess() = default;
};

// What a host learns of one effect type.
struct RtasEffectTypeInfo
{
    OSType typeID;
    OSType productID;
    OSType manufacturerID;
    int32_t kind;
    int32_t stemInput;
    int32_t stemOutput;
    int32_t optionValue;
    int32_t numProperties;
    int32_t properties[8];
    char name[64];
};

// The plug-in: its group and the effect types under which it offers processes.
class IRtasPlugIn
{
  public:
    virtual void release() = 0;
    virtual const char* groupName() const = 0;
    virtual const char* manufacturerName() const = 0;
    virtual OSType manufacturerID() const = 0;
    virtual int32_t numGroupProperties() const = 0;
    virtual int32_t groupProperty(int32_t n) const = 0;
    virtual int32_t numEffectTypes() const = 0;
    virtual bool effectType(int32_t n, RtasEffectTypeInfo* info) const = 0;
    // Creates a process of effect type n at the session's sample rate; null when it cannot.
    virtual IRtasProcess* createProcess(int32_t n, int32_t sampleRate, void* hostToken) = 0;
    // How often processes asked the group for idle time.
    virtual int32_t groupIdleCount() const = 0;

  protected:
    ~IRtasPlugIn() = default;
};
