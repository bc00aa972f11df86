// Helpers shared by the core tests: a controller that records what it sends on, and a fake editor.
#pragma once

#include "core/ParameterUpdateTarget.h"
#include "core/TemplateController3.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <string>
#include <utility>
#include <vector>

// Converts a UTF-16 text of the SDK to ASCII for comparisons.
inline std::string narrow(const Steinberg::Vst::TChar* text)
{
    std::string out;
    for (int i = 0; text[i]; ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// A controller whose host-facing calls are recorded instead of sent.
class RecordingController : public TemplateController3
{
  public:
    struct Call
    {
        std::string what; // "perform", "begin", "end", "dirty"
        Steinberg::Vst::ParamID id;
        double value;
    };

    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        if (recording) calls.push_back({"perform", id, value});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override
    {
        if (recording) calls.push_back({"begin", id, 0});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override
    {
        if (recording) calls.push_back({"end", id, 0});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult setDirty(Steinberg::TBool state) override
    {
        if (recording) calls.push_back({"dirty", 0, state ? 1.0 : 0.0});
        return Steinberg::kResultOk;
    }

    // The stored program index (0..23).
    ProgramRecord program(int index)
    {
        ProgramRecord record{};
        copyProgram(index, record);
        return record;
    }
    // The display text of parameter id at value.
    std::string display(int id, double value)
    {
        Steinberg::Vst::String128 text{};
        getParamStringByValue(static_cast<Steinberg::Vst::ParamID>(id), value, text);
        return narrow(text);
    }

    bool recording = false;
    std::vector<Call> calls;
};

// An editor view that records the values the controller pushes to it.
class FakeEditor : public Steinberg::Vst::EditorView, public ParameterUpdateTarget
{
  public:
    explicit FakeEditor(Steinberg::Vst::EditController* controller) : EditorView(controller) {}
    void updateParameter(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        updates.emplace_back(id, value);
    }
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> updates;
};
