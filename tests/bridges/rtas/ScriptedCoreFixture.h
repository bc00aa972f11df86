// The scripted core loaded once per test binary, reset before each test, and the bridge's plug-in
// created through NewPlugIn with a host whose answers the test sets.
#pragma once

#include "bridges/rtas/CWrapperASPProcess.h"
#include "bridges/rtas/CWrapperRTASProcess.h"
#include "bridges/rtas/RtasEdition.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/MessageDialog.h"
#include "platform/rtas/RtasEntry.h"
#include "platform/rtas/host/RtasHost.h"
#include "tests/bridges/rtas/fixtures/ScriptedCoreProtocol.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

class ScriptedCoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.open(SCRIPTED_CORE)) << library.error();
        core = reinterpret_cast<ScriptedCoreProc>(library.symbol("scriptedCore"))();
        core->~ScriptedCoreState();
        new (core) ScriptedCoreState();
        tev::MessageDialog::setRecorder([this](void*, const std::string& text, const std::string&)
                                        { messages.push_back(text); });
        host.settings().maximumQuantum = 256;
    }
    void TearDown() override
    {
        for (IRtasProcess* p : processes)
            p->release();
        tev::MessageDialog::setRecorder(nullptr);
    }

    // A process of effect type n (0 mono, 1 mono-stereo, 2 stereo, 3 and 4 AudioSuite), set up.
    template <typename Process> Process* create(int32_t n)
    {
        if (host.plugIn() == nullptr) host.create(&NewPlugIn);
        IRtasProcess* p = host.plugIn()->createProcess(n, 44100, nullptr);
        processes.push_back(p);
        p->setUp();
        return dynamic_cast<Process*>(static_cast<CEffectProcess*>(p));
    }

    tev::DynamicLibrary library;
    ScriptedCoreState* core = nullptr;
    RtasHost host;
    std::vector<IRtasProcess*> processes;
    std::vector<std::string> messages;
};
