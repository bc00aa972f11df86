// Linked into test binaries that draw text: at exit, empties cairo's and fontconfig's process-wide
// font caches, so that the leak checker sees only our own allocations.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace
{
class FontCacheCleanup : public testing::Environment
{
  public:
    void TearDown() override
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

testing::Environment* const cleanup = testing::AddGlobalTestEnvironment(new FontCacheCleanup);
} // namespace
