/*
 * Decodes the PIJL icon from the resources and samples single pixels of it, then checks that data
 * which is not a whole icon raises an Error.
 */
#include "forms/IconFile.h"

#include <gtest/gtest.h>

#include "Hoofd/ResourceFile.h"
#include "base/Errors.h"

namespace scholing {
namespace {

TEST(IconFileTest, ThePijlIconIsAYellowTriangleWithADarkOutlineOnTransparency)
{
    const Image icon = DecodeIconFile(ReadResourceFile("PIJL"));
    ASSERT_EQ(icon.width, 16);
    ASSERT_EQ(icon.height, 16);
    // Points are x, y from the top left. The colour is compared only for opaque pixels, so the
    // empty colour of the transparent ones plays no part.
    const struct {
        int x, y;
        bool opaque;
        Color color;
    } cases[] = {
        {0, 0, false, {}},           // corner
        {15, 8, false, {}},          // beyond the tip
        {2, 2, true, {0, 0, 0}},     // outline, top of the base
        {2, 13, true, {0, 0, 0}},    // outline, bottom of the base
        {6, 8, true, {255, 255, 0}}, // inside
        {12, 7, true, {0, 0, 0}},    // outline near the tip
    };
    for (const auto& c : cases) {
        const std::uint32_t pixel = icon.At(c.x, c.y);
        EXPECT_EQ(Image::IsOpaque(pixel), c.opaque) << c.x << "," << c.y;
        if (c.opaque) {
            EXPECT_EQ(Image::ColorOf(pixel), c.color) << c.x << "," << c.y;
        }
    }
}

TEST(IconFileTest, DataThatIsNoIconIsRefused)
{
    std::vector<std::uint8_t> truncated = ReadResourceFile("PIJL");
    // Keeps the true beginning of an icon, so the decoder has to notice that the rest is missing.
    truncated.resize(100);
    // Empty data, data of another kind and a cut-off icon must all end in the same type of error.
    for (const auto& data : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'P', 'N', 'G', 0, 1, 2}, truncated})
        EXPECT_THROW(DecodeIconFile(data), Error);
}

}  // namespace
}  // namespace scholing
