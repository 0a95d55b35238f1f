// The archive's texel types as the format gives them: bytes a texel and which types are packed.
#include "formats/qix.h"

#include <gtest/gtest.h>

namespace formats::qix {
namespace {

TEST(QixFormat, TexelTypesGiveTheirSizesAndPacking) {
    struct Case {
        std::uint32_t type, bytes;
        bool packed;
    } cases[] = {{0, 2, false}, {1, 4, false}, {2, 8, false}, {3, 16, false},
                 {4, 2, true},  {5, 4, true},  {6, 8, true},  {7, 16, true},
                 {8, 0, false}, {0xFFFFFFFF, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(TexelBytes(c.type), c.bytes) << c.type;
        EXPECT_EQ(IsPacked(c.type), c.packed) << c.type;
    }
    EXPECT_EQ(DecodedSize(640, 480, kChannels4Bit + kPacked), 640u * 480 * 2);
    // The largest sizes an entry header can state do not wrap around to a small size.
    EXPECT_EQ(DecodedSize(0xFFFFFFFF, 0xFFFFFFFF, kChannels8Bit), UINT64_MAX);
    EXPECT_EQ(DecodedSize(0xFFFFFFFF, 0xFFFFFFFF, 9), 0u);
}

} // namespace
} // namespace formats::qix
