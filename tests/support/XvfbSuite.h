// A test suite whose tests share one private Xvfb (DISPLAY points at it while the suite runs).
#pragma once

#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

class XvfbSuite : public testing::Test
{
  protected:
    static void SetUpTestSuite() { server = new XvfbServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error(); }
    static inline XvfbServer* server = nullptr;
};
