// Keeps every controller of a test binary away from the user's settings: initialize reads them and
// terminate writes the file paths. Included by one source of each core test binary.
#pragma once

#if defined(_WIN32)
// On Windows the settings are the user's registry key; the Windows tests run only in the throwaway
// Wine prefix that scripts/test-windows makes, so that key is already a sandbox of its own.
#else
#include "tests/platform/os/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

class SettingsSandbox : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        folder = std::make_unique<TemporaryFolder>();
        ::setenv("XDG_CONFIG_HOME", folder->path().c_str(), 1);
    }
    void TearDown() override { folder.reset(); }

  private:
    std::unique_ptr<TemporaryFolder> folder;
};

inline ::testing::Environment* const settingsSandbox =
    ::testing::AddGlobalTestEnvironment(new SettingsSandbox);
#endif
