// The class ids of the plug-in view interfaces, which the SDK subset leaves to the plug-in. Compiled
// into the vst3sdk library itself, so that every user of the SDK's view classes finds them whatever
// the order of the static libraries on the link line.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg
{
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
} // namespace Steinberg
