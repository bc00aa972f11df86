// The registration entry of a plug-in library: the host calls it to read the plug-in's description.
#pragma once

#include "platform/aax/AAX_Description.h"

// Defined by the plug-in: fills the collection with its effects.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
