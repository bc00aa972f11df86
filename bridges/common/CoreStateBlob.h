// The one form in which both bridges save and restore their core's state: the core's chunk, or the
// names and values of all its programs, followed by two big-endian words that say which.
#pragma once

#include "platform/vst2/Vst2Abi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tev
{

// What a bridge lends the blob while it writes or reads its core. The defaults reach the record
// directly (the AAX bridge); the RTAS bridge checks parameters and keeps its processing off the core
// while programs are walked.
class CoreStateHost
{
  public:
    virtual ~CoreStateHost() = default;

    // The core's record, or null without a core.
    virtual AEffect* stateCore() = 0;

    // A parameter value while programs are written, and setting one while they are read.
    virtual float readStateParameter(VstInt32 index);
    virtual void writeStateParameter(VstInt32 index, float value);

    // The writer read the core's current program (the RTAS bridge caches it).
    virtual void stateProgramRead(VstInt32 /*program*/) {}

    // Around walking the programs of the program form, writing or reading.
    virtual void beginProgramTransfer() {}
    virtual void endProgramTransfer() {}

    // Reading: a blob of a known form starts loading.
    virtual void stateLoadStarted() {}
    // Reading ended: after the chunk form (programForm false, program -1) or after the programs, with
    // the current program the blob named (already set into the core's programs, not yet selected).
    virtual void stateLoadFinished(bool programForm, VstInt32 program) = 0;
};

class CoreStateBlob
{
  public:
    static constexpr uint32_t stateMarkerChunk = 0x3000;
    static constexpr uint32_t stateMarkerPrograms = 0x2001;
    static constexpr uint32_t stateMarkerProgramsOld = 0x2000; // read as the program form
    static constexpr size_t programNameBytes = 64;
    static constexpr size_t minimumSize = 12;

    // The blob's size without writing it: 8 without a core, the chunk's plus 8, or 16 + 4P(N + 16).
    static size_t size(CoreStateHost& host);

    // The core's state as a blob (8 zero bytes without a core).
    static std::vector<uint8_t> write(CoreStateHost& host);

    // Writes the blob into a caller's buffer of capacity bytes; the bytes written, or 0 (nothing
    // written) when it does not fit.
    static size_t writeTo(CoreStateHost& host, uint8_t* buffer, size_t capacity);

    // Restores a blob into the core. Ignored without a core, under minimumSize bytes, with an unknown
    // marker or with negative counts; a program form reads only whole program records before its
    // final 8 bytes, and only what both the blob and the core have.
    static void read(CoreStateHost& host, const uint8_t* data, size_t size);

    // The form a reader would take the blob for: the marker 8 bytes before the end (0 when shorter).
    static uint32_t marker(const uint8_t* data, size_t size);
};

} // namespace tev
