// aaxhost info: the bridge's description, and an instance's parameters and chunks.
#include "tools/aaxhost/Commands.h"
#include "tools/plughost/CommandLine.h"

#include <cstdio>
#include <iostream>

namespace aaxhost
{

namespace
{

// Prints what a bridge declares about itself, then what a live instance of it reports. runInfo
// checks the command line, loads the bridge and passes it to printDescription, which reads only
// the loaded collection and effect. It then inserts a stereo instance at the requested rate and
// queries it through AAX_IEffectParameters for its parameters and chunks. Nothing is rendered and
// no parameter is set, so the "now" texts show the instance as it stands after insertion.
const char* const infoUsage = "usage: aaxhost info <bridge> [--rate HZ]\n"
                              "  --rate HZ              the host's sample rate (default 44100)\n";

// Needs only the loaded plug-in, no instance, so runInfo can print it even when inserting an
// instance fails afterwards.
void printDescription(const tev::AAXHostPlugIn& plugIn)
{
    const tev::AAXHostCollection& collection = plugIn.collection();
    const tev::AAXHostEffect& effect = plugIn.effect();
    std::printf("effect: %s\n", effect.effectId.c_str());
    for (const std::string& name : effect.names) std::printf("  name: %s\n", name.c_str());
    std::printf("  category: %u\n", effect.category);
    std::printf("  manufacturer: %s\n", collection.manufacturer.c_str());
    for (const std::string& name : collection.packageNames) std::printf("  package: %s\n", name.c_str());
    std::printf("  package version: 0x%X\n", collection.packageVersion);
    std::printf("  factories: effect parameters %s, GUI %s\n", effect.createParameters ? "yes" : "no",
                effect.createGUI ? "yes" : "no");
    for (size_t i = 0; i < effect.components.size(); ++i)
    {
        const tev::AAXHostComponent& component = *effect.components[i];
        // Properties come back as plain integers. The stem format is cast back to its enum so that
        // AAX_StemFormatChannelCount can turn it into the channel count that is printed.
        const auto in = static_cast<AAX_EStemFormat>(component.property(AAX_eProperty_InputStemFormat));
        const auto out = static_cast<AAX_EStemFormat>(component.property(AAX_eProperty_OutputStemFormat));
        std::printf("configuration %zu: %d in, %d out; native %s, AudioSuite %s; manufacturer %s, product %s; "
                    "can bypass %d; property 304 %d; %zu context fields\n",
                    i, AAX_StemFormatChannelCount(in), AAX_StemFormatChannelCount(out),
                    fourCC(static_cast<uint32_t>(component.property(AAX_eProperty_PlugInID_Native))).c_str(),
                    fourCC(static_cast<uint32_t>(component.property(AAX_eProperty_PlugInID_AudioSuite))).c_str(),
                    fourCC(static_cast<uint32_t>(component.property(AAX_eProperty_ManufacturerID))).c_str(),
                    fourCC(static_cast<uint32_t>(component.property(AAX_eProperty_ProductID))).c_str(),
                    component.property(AAX_eProperty_CanBypass), component.property(AAX_eProperty_UsesClientGUI),
                    component.fields().size());
    }
}

// Asks the plug-in to format a normalised value as text, at most 32 characters, without setting
// the parameter. That lets printParameters show the texts at 0, 0.5 and 1 while the current value
// stays as it is.
std::string display(AAX_IEffectParameters& parameters, const char* id, double value)
{
    AAX_CString text;
    parameters.GetParameterStringFromValue(id, value, &text, 32);
    return text.StdString();
}

// Walks the parameters by index, but uses the index only to fetch the ID: every further query
// takes the ID string. The result codes are not looked at, so what is printed after a failed call
// is whatever the variable held.
void printParameters(tev::AAXHostInstance& instance)
{
    AAX_IEffectParameters& parameters = instance.parameters();
    int32_t count = 0;
    parameters.GetNumberOfParameters(&count);
    std::printf("parameters: %d\n", count);
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        parameters.GetParameterIDFromIndex(i, &id);
        AAX_CString name;
        AAX_CString shortName;
        parameters.GetParameterName(id.Get(), &name);
        parameters.GetParameterNameOfLength(id.Get(), &shortName, 4);
        // These starting values are what the line shows if a query leaves its output alone. The
        // default starts at -1, outside the normalised range of 0 to 1, so that a missing default
        // prints as "-" and cannot be taken for a real 0.
        int32_t steps = 0;
        AAX_EParameterType type = AAX_eParameterType_Continuous;
        double defaultValue = -1.0;
        bool automatable = false;
        parameters.GetParameterNumberOfSteps(id.Get(), &steps);
        parameters.GetParameterType(id.Get(), &type);
        parameters.GetParameterDefaultNormalizedValue(id.Get(), &defaultValue);
        parameters.GetParameterIsAutomatable(id.Get(), &automatable);
        // What the host shows now: its own copy of the value, through the parameter's display.
        AAX_CString now;
        parameters.GetParameterValueString(id.Get(), &now, 32);
        // The default is cut to four characters, not rounded: 0.5 becomes "0.500000" and prints as
        // 0.50, while 0.708 prints as 0.70. The temporary strings behind the c_str() pointers live
        // until the printf call has returned, so they must stay inside this one expression.
        std::printf("  %-14s \"%s\" short \"%s\", %d steps, %s, default %s, %s; at 0 \"%s\", 0.5 \"%s\", 1 \"%s\"; "
                    "now \"%s\"\n",
                    id.Get(), name.Get(), shortName.Get(), steps,
                    type == AAX_eParameterType_Discrete ? "discrete" : "continuous",
                    defaultValue < 0.0 ? "-" : std::to_string(defaultValue).substr(0, 4).c_str(),
                    automatable ? "automatable" : "not automatable", display(parameters, id.Get(), 0.0).c_str(),
                    display(parameters, id.Get(), 0.5).c_str(), display(parameters, id.Get(), 1.0).c_str(),
                    now.Get());
    }
}

// Chunks are found by index and then measured by ID, as with the parameters. Only the size is
// asked for; no chunk data is fetched.
void printChunks(tev::AAXHostInstance& instance)
{
    AAX_IEffectParameters& parameters = instance.parameters();
    int32_t count = 0;
    parameters.GetNumberOfChunks(&count);
    std::printf("chunks: %d\n", count);
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CTypeID chunkId = 0;
        parameters.GetChunkIDFromIndex(i, &chunkId);
        uint32_t size = 0;
        parameters.GetChunkSize(chunkId, &size);
        std::printf("  %d: %s, %u bytes\n", i, fourCC(chunkId).c_str(), size);
    }
}

} // namespace

int runInfo(const std::vector<std::string>& args)
{
    plughost::CommandLine line({"rate"}, {"help"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage(infoUsage, complain) ? exitOk : exitUsage;
    // The default goes through the same text conversion and range check as a rate given by the
    // user.
    double rate = 44100.0;
    if (!plughost::CommandLine::toDouble(line.value("rate", "44100"), rate) || rate < 8000.0 || rate > 768000.0)
    {
        complain("--rate wants a sample rate from 8000 to 768000 Hz");
        return exitUsage;
    }
    auto plugIn = openBridge(line.positional()[0]);
    if (plugIn == nullptr) return exitFailed;
    printDescription(*plugIn);
    // The instance is declared after the plug-in it was created from, so it is destroyed first
    // when the function returns. Keep that order.
    auto instance = insertInstance(*plugIn, configStereo, static_cast<float>(rate));
    if (instance == nullptr) return exitFailed;
    std::printf("latency: %d samples\n", instance->signalLatency());
    printParameters(*instance);
    printChunks(*instance);
    return exitOk;
}

} // namespace aaxhost
