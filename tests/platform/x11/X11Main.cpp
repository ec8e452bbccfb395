// Every test of the X backend runs against an X server of its own.

#include <gtest/gtest.h>

#include "platform/x11/X11TestSupport.h"

namespace {
const auto* const xvfb = ::testing::AddGlobalTestEnvironment(new scholing::test::XvfbEnvironment);
}  // namespace
