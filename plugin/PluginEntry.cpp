// The exports of the plug-in library: the VST 2.4 entry point (as VSTPluginMain and as main) and the
// two library hooks some hosts call. The entry joins the core and the editor: it installs the editor
// as the controller's view factory, so that neither of the two folders includes the other.
#include "core/TEVEffectWrapper.h"
#include "core/TemplateController3.h"
#include "editor/TemplateEditor.h"

#if defined(_WIN32)
#define TEV_EXPORT extern "C" __declspec(dllexport)
#else
#define TEV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Creates one effect for the host; null when the host answers 0 to audioMasterVersion or the effect
// cannot be built. Nothing unwinds into the host: any failure, the host's own included, answers null.
TEV_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    try
    {
        if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        TemplateController3::installViewFactory(&TemplateEditor::create);
        auto* effect = new TEVEffectWrapper(audioMaster);
        return effect->getAeffect();
    }
    catch (...)
    {
        return nullptr;
    }
}

// The older name of the entry point; "main" cannot be a C++ function name, so it is an assembler label.
// Windows DLLs export it from exports.def as another name of VSTPluginMain instead: 32-bit Windows
// decorates C names, and a label cannot be exported there.
#if !defined(_WIN32)
TEV_EXPORT AEffect* tevMainEntry(audioMasterCallback audioMaster) __asm__("main");
AEffect* tevMainEntry(audioMasterCallback audioMaster)
{
    return VSTPluginMain(audioMaster);
}
#endif

// Library start and end hooks: nothing to do.
TEV_EXPORT bool InitDll()
{
    return true;
}

TEV_EXPORT bool ExitDll()
{
    return true;
}
