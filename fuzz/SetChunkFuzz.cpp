// Chunks as a host hands them back: setChunk with the size given, exactly the bytes held. A chunk that
// is refused changes nothing; one that is read leaves the programs the image reader makes and selects
// the image's program. The size is also handed over negative, as a host may.
#include "fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static fuzz::WatchedController* controller = fuzz::startWatchedController();
    // A copy of exactly size bytes (one for none, so that the data is never missing), so that any
    // read past them is caught.
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[size ? size : 1]);
    if (size) std::memcpy(chunk.get(), data, size);
    const auto held = static_cast<Steinberg::int32>(size);
    for (Steinberg::int32 told : {held, -held - 1})
    {
        const fuzz::Snapshot before = fuzz::snapshot(*controller);
        const fuzz::Expected expected =
            fuzz::expectBank(*controller, fuzz::takeChunkImage(chunk.get(), told), false);
        if (controller->setChunk(chunk.get(), told, false) != 0) std::abort();
        fuzz::checkOutcome(*controller, before, expected);
    }
    return 0;
}
