/*
 * Loads the C maths library through DynamicLibrary, calls cos from it and checks what a failed
 * load, a missing symbol, a move and a close leave behind.
 */
#include "platform/os/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <utility>

using tev::DynamicLibrary;

namespace
{
// A system library that exports the C library's cos on each platform.
#ifdef _WIN32
const char* const kMathLibrary = "msvcrt.dll";
#else
const char* const kMathLibrary = "libm.so.6";
#endif
} // namespace

TEST(DynamicLibrary, LoadsFindsSymbolsAndReportsFailures)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.open("/nonexistent/libnothing.so"));
    EXPECT_FALSE(library.isOpen());
    EXPECT_NE(library.error().find("libnothing.so"), std::string::npos) << library.error();
    EXPECT_EQ(library.symbol("cos"), nullptr);

    ASSERT_TRUE(library.open(kMathLibrary)) << library.error();
    EXPECT_TRUE(library.error().empty());
    // symbol() gives an untyped address, so the caller must supply the exact signature of cos.
    auto cosine = reinterpret_cast<double (*)(double)>(library.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.symbol("noSuchSymbolAnywhere"), nullptr);

    DynamicLibrary moved(std::move(library));
    // The handle has one owner: after the move only moved may use or close it.
    EXPECT_FALSE(library.isOpen());
    EXPECT_NE(moved.symbol("cos"), nullptr);
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(moved.symbol("cos"), nullptr);
}
