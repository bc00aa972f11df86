// Shared by the fuzz targets: a private settings folder, one started controller, and the checks that
// every program stays well formed whatever the input.
#pragma once

#include "core/TemplateController3.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz
{

// A folder of our own under /dev/shm (or /tmp), made once per process; the settings live in it.
inline const std::string& workFolder()
{
    static const std::string folder = []
    {
        std::string pattern =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tev-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        return pattern;
    }();
    return folder;
}

// A controller after initialize and the start-up load, as a host gets it.
inline TemplateController3* startController()
{
    workFolder();
    auto* controller = new TemplateController3;
    if (controller->initialize(nullptr) != Steinberg::kResultOk) std::abort();
    return controller;
}

// Every program value in 0..1, every name terminated, the current program in 0..23.
inline void checkPrograms(TemplateController3& controller)
{
    char* image = nullptr;
    const Steinberg::int32 size = controller.writeBankImage(&image);
    if (size != 48617 || !image) std::abort();
    for (Steinberg::int32 at = 41; at < size;)
    {
        Steinberg::int32 type, length;
        __builtin_memcpy(&type, image + at, 4);
        __builtin_memcpy(&length, image + at + 4, 4);
        if (type == 0 && image[at + 12 + 23] != 0) std::abort();
        if (type == 1)
        {
            float value;
            __builtin_memcpy(&value, image + at + 24, 4);
            if (!(value >= 0.0f && value <= 1.0f)) std::abort();
        }
        at += 12 + length;
    }
    delete[] image;
    const Steinberg::int32 current = controller.getCurrentProgram();
    if (current < 0 || current > 23) std::abort();
}

// Writes bytes to a file, replacing it.
inline void writeFile(const std::string& path, const unsigned char* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace fuzz
