// A kernel started on an 800 x 600 screen of 24 bits, as the front end starts it.
#pragma once

#include "graphics/grafmap.h"

#include <gtest/gtest.h>

class StartedKernel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
        ASSERT_EQ(InitGraphics(), 0);
    }
};
