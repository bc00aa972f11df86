// Chunks as a host hands them back: setChunk with the size given, exactly the bytes held.
#include "fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static TemplateController3* controller = fuzz::startController();
    // A copy of exactly size bytes, so that any read past them is caught.
    std::vector<unsigned char> chunk(data, data + size);
    controller->setChunk(chunk.data(), static_cast<Steinberg::int32>(size), false);
    fuzz::checkPrograms(*controller);
    return 0;
}
