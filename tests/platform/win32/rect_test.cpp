#include <gtest/gtest.h>

#include "win32/win32.h"

namespace {

TEST(SetRectTest, StoresTheEdgesAsGivenMirroredOnesToo) {
    RECT rect{};
    EXPECT_TRUE(SetRect(&rect, 48, 0, 24, 32)); // right of the source left of its left
    EXPECT_EQ(rect.left, 48);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 24);
    EXPECT_EQ(rect.bottom, 32);
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

} // namespace
