// The bridge finds its own file, and so its core, in a folder whose name the ANSI code page cannot hold
// (a user's name in Greek or Japanese in the path of a user-installed plug-in).
#include "platform/os/DynamicLibrary.h"
#include "platform/os/ModulePath.h"
#include "platform/os/win32/WideText.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <string>

TEST(BundlePath, ModulePathKeepsAFolderNameOutsideTheCodePage)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"\u03a9\u30d7\u30e9\u30b0 Plug-Ins";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\bridge-module.dll";
    ASSERT_TRUE(CopyFileW(tev::WideText::fromUtf8(FAKE_CORE_COPY).c_str(), copy.c_str(), FALSE));
    {
        tev::DynamicLibrary module;
        ASSERT_TRUE(module.open(tev::WideText::toUtf8(copy.c_str()))) << module.error();
        const void* inside = module.symbol("main");
        ASSERT_NE(inside, nullptr);
        std::string path;
        int code = -1;
        ASSERT_TRUE(tev::modulePathOf(inside, path, code)) << code;
        EXPECT_EQ(tev::WideText::fromUtf8(path), copy);
    }
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}
