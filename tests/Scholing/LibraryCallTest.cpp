// The built library loaded by file name and called the way the platform's host calls it.

#include <gtest/gtest.h>

#include <cstdint>

#include "ScholingLibraryHandle.h"

namespace {

TEST(LibraryCallTest, ResultHoldsArgumentOne)
{
    ScholingLibraryHandle library;
    for (std::int32_t declarant : {0, 1, 2, -7, 2147483647}) {
        EXPECT_EQ(library.Call(declarant, 17, 0, HostPlacementRecord{5, 6, 7, 8}), declarant);
    }
}

}  // namespace
