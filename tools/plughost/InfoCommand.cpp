// plughost info: everything a host can ask a plug-in without processing audio.
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/Commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace plughost
{

namespace
{

// The plug-in capabilities hosts commonly ask about.
const char* const commonCanDos[] = {
    "sendVstEvents",
    "sendVstMidiEvent",
    "receiveVstEvents",
    "receiveVstMidiEvent",
    "receiveVstTimeInfo",
    "offline",
    "midiProgramNames",
    "bypass",
    "1in1out",
    "1in2out",
    "2in2out",
    "2in4out",
    "4in4out",
    "plugAsChannelInsert",
    "plugAsSend",
    "mixDryWet",
    "noRealTime",
    "multipass",
    "metapass",
    "conformsToWindowRules",
};

// A fixed-size text field of a record, which an effect may fill without a terminator.
std::string fieldText(const char* field, size_t size)
{
    // The search stops at the first NUL or at the end of the field, so no byte past size is read.
    // "Gain" followed by a NUL comes back as four characters; eight letters filling an eight-byte
    // field come back as eight.
    return std::string(field, static_cast<size_t>(std::find(field, field + size, '\0') - field));
}

// Reads the ID as four characters, highest byte first, and gives up on the whole ID at the first
// byte outside the printable range 32 to 126. For 0x41424344 the shifts 24, 16, 8 and 0 pick out
// A, B, C and D, giving 'ABCD' with the quotes.
std::string fourCharacters(VstInt32 id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // The cast to unsigned keeps sign bits out of the shift when the ID is negative. Where
        // char is signed, bytes from 0x80 up turn negative and fail the c < 32 test, so they count
        // as unprintable too.
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xff);
        if (c < 32 || c > 126) return "(not printable)";
        text += c;
    }
    return "'" + text + "'";
}

// A name's position in the table is the category's number, so the order must follow the SDK's
// category values. Negative numbers and numbers past the end give "other", and runInfo prints the
// number beside the name.
std::string categoryName(VstInt32 category)
{
    static const char* const names[] = {"unknown",     "effect",          "synth",       "analysis",
                                        "mastering",   "spatializer",     "room effect", "surround effect",
                                        "restoration", "offline process", "shell",       "generator"};
    if (category >= 0 && category < static_cast<VstInt32>(sizeof names / sizeof names[0]))
        return names[category];
    return "other";
}

// Names the known bits, clears them from rest and shows what remains as one hexadecimal number, so
// unknown bits stay visible. Flags of 0x13 give "HasEditor CanReplacing 0x2"; 0 gives "none".
std::string flagNames(VstInt32 flags)
{
    static const struct
    {
        VstInt32 bit;
        const char* name;
    } known[] = {
        {effFlagsHasEditor, "HasEditor"},         {effFlagsCanReplacing, "CanReplacing"},
        {effFlagsProgramChunks, "ProgramChunks"}, {effFlagsIsSynth, "IsSynth"},
        {effFlagsNoSoundInStop, "NoSoundInStop"}, {effFlagsCanDoubleReplacing, "CanDoubleReplacing"}};
    std::string text;
    VstInt32 rest = flags;
    for (const auto& k : known)
        if (flags & k.bit)
        {
            text += (text.empty() ? "" : " ") + std::string(k.name);
            rest &= ~k.bit;
        }
    if (rest != 0)
    {
        char other[32];
        std::snprintf(other, sizeof other, "0x%x", static_cast<unsigned>(rest));
        text += (text.empty() ? "" : " ") + std::string(other);
    }
    return text.empty() ? "none" : text;
}

// Builds one line from the flag names, the numbers those flags announce and the two labels. With
// flags 0x6 it starts "flags integer-range float-step", followed by the float steps and then the
// range.
std::string propertiesText(const VstParameterProperties& p)
{
    static const struct
    {
        VstInt32 bit;
        const char* name;
    } known[] = {{kVstParameterIsSwitch, "switch"},
                 {kVstParameterUsesIntegerMinMax, "integer-range"},
                 {kVstParameterUsesFloatStep, "float-step"},
                 {kVstParameterUsesIntStep, "int-step"},
                 {kVstParameterSupportsDisplayIndex, "display-index"},
                 {kVstParameterSupportsDisplayCategory, "category"},
                 {kVstParameterCanRamp, "can-ramp"}};
    std::ostringstream out;
    out << "flags";
    // The mask 0x7f covers the seven flags in the table, so a record with just some other bit set
    // still reads "none". A flag added to the table needs its bit in the mask as well.
    if ((p.flags & 0x7f) == 0) out << " none";
    for (const auto& k : known)
        if (p.flags & k.bit) out << " " << k.name;
    // The step and range fields mean something only when their flag is set, so each group is
    // printed under its own flag.
    if (p.flags & kVstParameterUsesFloatStep)
        out << ", steps " << p.stepFloat << "/" << p.smallStepFloat << "/" << p.largeStepFloat;
    if (p.flags & kVstParameterUsesIntegerMinMax) out << ", range " << p.minInteger << ".." << p.maxInteger;
    if (p.flags & kVstParameterUsesIntStep)
        out << ", int steps " << p.stepInteger << "/" << p.largeStepInteger;
    out << ", label \"" << fieldText(p.label, sizeof p.label) << "\"";
    out << ", short \"" << fieldText(p.shortLabel, sizeof p.shortLabel) << "\"";
    return out.str();
}

// Asks for the pins one by one; input chooses between the two queries, while kind is just the
// printed word. A count of zero prints nothing.
void printPins(tev::HostedEffect& host, const char* kind, VstInt32 count, bool input)
{
    for (VstInt32 i = 0; i < count; ++i)
    {
        VstPinProperties pin;
        const bool answered = input ? host.getInputProperties(i, pin) : host.getOutputProperties(i, pin);
        std::cout << "  " << kind << " " << i << ": ";
        if (!answered)
        {
            // The record is not read when the plug-in gives no answer, because its contents cannot
            // be relied on then.
            std::cout << "none\n";
            continue;
        }
        std::cout << "\"" << fieldText(pin.label, sizeof pin.label) << "\"";
        if (pin.flags & kVstPinIsActive) std::cout << " active";
        if (pin.flags & kVstPinIsStereo) std::cout << " stereo";
        // The arrangement number is shown as it is, and only under the flag that says the plug-in
        // filled it in.
        if (pin.flags & kVstPinUseSpeaker) std::cout << " arrangement " << pin.arrangementType;
        std::cout << "\n";
    }
}

} // namespace

// Prints the report in a fixed order without setting a parameter, choosing a program or resuming
// the effect, so the values shown are those the plug-in has after loading. Unanswered queries show
// up as text in the report and do not change the exit status.
int runInfo(const std::vector<std::string>& args)
{
    CommandLine line({}, {"help"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage("usage: plughost info <plugin>\n", complain) ? exitOk : exitUsage;
    auto host = openPlugin(line.positional()[0]);
    if (host == nullptr) return exitFailed;
    AEffect* e = host->effect();

    std::cout << "file: " << host->path() << "\n";
    std::cout << "effect name: " << host->getEffectName() << "\n";
    std::cout << "vendor: " << host->getVendorString() << "\n";
    std::cout << "product: " << host->getProductString() << "\n";
    std::cout << "vendor version: " << host->getVendorVersion() << "\n";
    std::cout << "unique ID: " << fourCharacters(e->uniqueID) << " (" << e->uniqueID << ")\n";
    std::cout << "VST version: " << host->getVstVersion() << "\n";
    // Kept in a variable so that the name and the number come from one and the same answer.
    const VstInt32 category = host->getPlugCategory();
    std::cout << "category: " << categoryName(category) << " (" << category << ")\n";
    std::cout << "flags: " << flagNames(e->flags) << "\n";
    std::cout << "inputs: " << e->numInputs << ", outputs: " << e->numOutputs << "\n";
    std::cout << "initial delay: " << e->initialDelay << " samples\n";

    std::cout << "parameters: " << e->numParams << "\n";
    for (VstInt32 i = 0; i < e->numParams; ++i)
    {
        // A new record for each parameter, used only when the plug-in answered, so that one
        // parameter's properties cannot appear under the next.
        VstParameterProperties properties;
        const bool hasProperties = host->getParameterProperties(i, properties);
        std::cout << "  " << i << " \"" << host->getParameterName(i) << "\" = " << host->getParameter(i)
                  << ", display \"" << host->getParameterDisplay(i) << "\", label \""
                  << host->getParameterLabel(i) << "\", automatable "
                  << (host->canBeAutomated(i) ? "yes" : "no")
                  << ", properties: " << (hasProperties ? propertiesText(properties) : "none") << "\n";
    }

    std::cout << "canDo:\n";
    for (const char* text : commonCanDos)
    {
        // canDo has three outcomes in VST 2: positive for yes, negative for no and zero when the
        // plug-in does not know the text. Treating zero as "no" would misreport it.
        const VstIntPtr answer = host->canDo(text);
        std::cout << "  " << text << ": " << (answer > 0 ? "yes" : answer < 0 ? "no" : "don't know") << "\n";
    }

    std::cout << "pins:\n";
    printPins(*host, "input", e->numInputs, true);
    printPins(*host, "output", e->numOutputs, false);

    std::cout << "programs: " << e->numPrograms << " (current " << host->getProgram() << " \""
              << host->getProgramName() << "\")\n";
    // The names are asked for by index, without switching programs, so the current program and its
    // parameter values stay as reported above.
    for (VstInt32 i = 0; i < e->numPrograms; ++i)
    {
        std::string name;
        const bool answered = host->getProgramNameIndexed(i, name);
        std::cout << "  " << i << ": " << (answered ? "\"" + name + "\"" : std::string("(no name given)"))
                  << "\n";
    }
    return exitOk;
}

} // namespace plughost
