// A plug-in library as an AAX host loads it: opened, asked for its description through its
// registration entry, kept loaded while instances live.
#pragma once

#include "platform/aax/host/AAXHostDescription.h"
#include "platform/os/DynamicLibrary.h"

#include <memory>
#include <string>

namespace tev
{

class AAXHostPlugIn
{
  public:
    // Loads the library at path and reads its description; null with the reason in error when the
    // library, its entry or an effect is missing.
    static std::unique_ptr<AAXHostPlugIn> load(const std::string& path, std::string& error);

    const AAXHostCollection& collection() const { return described; }
    // The first (in this system the only) effect of the library.
    const AAXHostEffect& effect() const { return *described.effects.front(); }

  private:
    AAXHostPlugIn() = default;
    DynamicLibrary library;
    AAXHostCollection described;
};

} // namespace tev
