/*
 * Checks how a color key is made from float components, searched for in an image level and applied
 * while three-byte pixels are widened to four. The key bytes from MakeColorKey feed both
 * FindColorKey and ApplyColorKeyToR8G8B8, so its rounding decides which pixels turn transparent.
 * Refused calls must leave the destination as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src/scene/images/ImageColorKey.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

TEST(ColorKey, ComponentsAreTruncatedBeforeScaling)
{
    ColorKey key = MakeColorKey(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(key.red, 255);
    EXPECT_EQ(key.green, 0);
    EXPECT_EQ(key.blue, 255);
    // The integer part is taken first and then scaled: 0.99 becomes 0, and 1.7 becomes 1 and so
    // 255. Integer parts other than 0 and 1, and NaN, give kNoKeyByte.
    key = MakeColorKey(0.5f, 0.99f, 1.7f);
    EXPECT_EQ(key.red, 0);
    EXPECT_EQ(key.green, 0);
    EXPECT_EQ(key.blue, 255);
    key = MakeColorKey(2.0f, -1.0f, std::nanf(""));
    EXPECT_EQ(key.red, kNoKeyByte);
    EXPECT_EQ(key.green, kNoKeyByte);
    EXPECT_EQ(key.blue, kNoKeyByte);
}

TEST(ColorKey, KeyedPixelsBecomeTransparent)
{
    const Bytes rgb = {255, 0, 255, 1, 2, 3, 255, 0, 255, 0, 0, 0};
    ConstImageLevel level = LevelOf(rgb, 6, 2, 2);
    ColorKey magenta = MakeColorKey(1, 0, 1);
    ASSERT_TRUE(FindColorKey(level, kImageFormat_R8G8B8, magenta));
    Bytes out(16, 0xEE);
    ASSERT_EQ(ApplyColorKeyToR8G8B8(level, LevelOf(out, 8, 2, 2), magenta), S_OK);
    // A match clears all four bytes, color included; other pixels keep their color and get alpha
    // 255.
    EXPECT_EQ(out, (Bytes{0, 0, 0, 0, 1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 255}));
    // A key of (0.5, 0, 0) is black.
    ColorKey black = MakeColorKey(0.5f, 0, 0);
    ASSERT_TRUE(FindColorKey(level, kImageFormat_R8G8B8, black));
    ASSERT_EQ(ApplyColorKeyToR8G8B8(level, LevelOf(out, 8, 2, 2), black), S_OK);
    EXPECT_EQ(out, (Bytes{255, 0, 255, 255, 1, 2, 3, 255, 255, 0, 255, 255, 0, 0, 0, 0}));
    EXPECT_FALSE(FindColorKey(level, kImageFormat_R8G8B8, MakeColorKey(1, 1, 1)));
}

TEST(ColorKey, FourBytePixelsCompareTheirFirstThree)
{
    const Bytes xrgb = {9, 9, 9, 0, 255, 255, 255, 7};
    EXPECT_TRUE(FindColorKey(LevelOf(xrgb, 8, 2, 1), kImageFormat_X8R8G8B8, MakeColorKey(1, 1, 1)));
    // The same bytes labelled as A8R8G8B8 are not searched for a key.
    EXPECT_FALSE(FindColorKey(LevelOf(xrgb, 8, 2, 1), kImageFormat_A8R8G8B8, MakeColorKey(1, 1, 1)));
    // The rows would pass the data's end.
    EXPECT_FALSE(FindColorKey(LevelOf(xrgb, 8, 2, 2), kImageFormat_X8R8G8B8, MakeColorKey(1, 1, 1)));
    Bytes out(8, 0xEE);
    EXPECT_EQ(ApplyColorKeyToR8G8B8(LevelOf(xrgb, 6, 2, 2), LevelOf(out, 8, 2, 1), MakeColorKey(1, 1, 1)), E_INVALIDARG);
    // A stride of 2 is shorter than a row of two three-byte pixels.
    EXPECT_EQ(ApplyColorKeyToR8G8B8(LevelOf(xrgb, 2, 2, 2), LevelOf(out, 4, 2, 2), MakeColorKey(1, 1, 1)), E_INVALIDARG);
    EXPECT_EQ(ApplyColorKeyToR8G8B8(LevelOf(xrgb, 6, 2, 1), LevelOf(out, 8, 2, 2), MakeColorKey(1, 1, 1)), E_INVALIDARG);
    EXPECT_EQ(out, Bytes(8, 0xEE));
}

}  // namespace
