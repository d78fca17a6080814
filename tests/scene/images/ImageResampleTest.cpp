/*
 * Resamples small 8-bit channels with each filter and compares the output byte for byte with fixed
 * results. The parameterized cases go through Resample, which wraps tightly packed buffers in
 * channel views; the later tests build their own views to reach strides, pixel steps and refused
 * arguments. Destinations start out filled with one marker value, so a byte that should not have
 * been written shows up. The last test checks the filter functions themselves, apart from any
 * image.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "src/scene/images/ImageResample.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

// Fill value of the destinations. A result that happens to equal it cannot be told from a byte
// never written, so expected bytes should avoid it.
constexpr uint8_t kUntouched = 0xEE;

// The x * y term makes rows differ by more than a constant, and the cast wraps at 256, which gives
// sharp jumps for the filters to handle. With seed 0 the pixel at 1, 1 is 37 + 91 + 13 = 141; each
// further seed adds 29 to every pixel before wrapping.
Bytes Pattern(uint32_t w, uint32_t h, uint32_t seed)
{
    Bytes b(w * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) b[y * w + x] = static_cast<uint8_t>(x * 37 + y * 91 + x * y * 13 + seed * 29);
    return b;
}

// Resamples a tightly packed w x h channel; both images are exactly their bytes.
Bytes Resample(const Bytes& src, uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh, uint32_t filter)
{
    // The buffer holds exactly dw * dh bytes with no slack, so a write past the last pixel leaves
    // the allocation.
    Bytes out(dw * dh, kUntouched);
    ImageChannel to{out.data(), static_cast<uint32_t>(out.size()), dw, dh, dw, 1};
    ConstImageChannel from{src.data(), static_cast<uint32_t>(src.size()), sw, sh, sw, 1};
    // A failure is recorded but does not stop the helper; the caller then also compares the marker
    // bytes.
    EXPECT_EQ(ResampleChannel(to, from, filter), S_OK);
    return out;
}

// One row of the table: src holds sw * sh bytes and expected holds dw * dh, both row by row
// without padding.
struct ResampleCase {
    const char* name;
    uint32_t filter;
    Bytes src;
    uint32_t sw, sh, dw, dh;
    Bytes expected;
};

// Read in test listings; the default would print the case's bytes, pointers included.
void PrintTo(const ResampleCase& c, std::ostream* os) { *os << c.name; }

class Resampling : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(Resampling, MatchesIndependentResults)
{
    const ResampleCase& c = GetParam();
    EXPECT_EQ(Resample(c.src, c.sw, c.sh, c.dw, c.dh, c.filter), c.expected);
}

// Expected bytes computed independently from the filter definitions.
INSTANTIATE_TEST_SUITE_P(
    Filters, Resampling,
    ::testing::Values(
        ResampleCase{"Lanczos8x8To5x3", kFilterLanczos3, Pattern(8, 8, 0), 8, 8, 5, 3,
                     {88, 135, 140, 131, 133, 128, 133, 148, 133, 123, 127, 104, 168, 143, 139}},
        ResampleCase{"Lanczos4x1To2x1", kFilterLanczos3, {10, 200, 30, 250}, 4, 1, 2, 1, {93, 139}},
        ResampleCase{"BoxUp", kFilterBox, Pattern(6, 4, 0), 6, 4, 9, 5,
                     {0,   37,  37,  74,  111, 111, 148, 185, 185, 91,  141, 141, 191, 241, 241, 35,
                      85,  85,  182, 245, 245, 52,  115, 115, 178, 241, 241, 182, 245, 245, 52,  115,
                      115, 178, 241, 241, 17,  93,  93,  169, 245, 245, 65,  141, 141}},
        ResampleCase{"BoxDown", kFilterBox, Pattern(7, 5, 0), 7, 5, 3, 2, {139, 179, 97, 136, 99, 106}},
        ResampleCase{"TentUp", kFilterTent, Pattern(6, 4, 1), 6, 4, 9, 5,
                     {29,  53,  78,  103, 127, 152, 177, 201, 214, 101, 133, 164, 196, 91,  54,  86,
                      117, 134, 174, 110, 97,  136, 106, 111, 149, 85,  53,  145, 87,  81,  127, 104,
                      116, 161, 104, 76,  46,  96,  147, 198, 78,  43,  94,  144, 170}},
        ResampleCase{"TentDown", kFilterTent, Pattern(7, 5, 1), 7, 5, 3, 2, {117, 121, 139, 121, 110, 114}},
        ResampleCase{"BellUp", kFilterBell, Pattern(6, 4, 2), 6, 4, 9, 5,
                     {90,  107, 134, 153, 145, 151, 177, 203, 217, 139, 154, 182, 191, 126, 97,  125,
                      150, 162, 178, 141, 129, 153, 136, 140, 158, 116, 85,  151, 118, 114, 144, 134,
                      145, 170, 135, 107, 98,  124, 171, 191, 111, 80,  126, 169, 190}},
        ResampleCase{"BellDown", kFilterBell, Pattern(7, 5, 2), 7, 5, 3, 2, {145, 146, 141, 151, 139, 121}},
        ResampleCase{"BSplineUp", kFilterBSpline, Pattern(6, 4, 3), 6, 4, 9, 5,
                     {130, 140, 139, 128, 142, 167, 168, 115, 75,  153, 162, 140, 97,  102, 125, 135,
                      127, 120, 104, 118, 118, 104, 117, 110, 85,  97,  115, 80,  97,  102, 95,  114,
                      113, 96,  116, 137, 120, 134, 106, 50,  62,  103, 143, 185, 209}},
        ResampleCase{"BSplineDown", kFilterBSpline, Pattern(7, 5, 3), 7, 5, 3, 2, {128, 122, 126, 111, 111, 124}},
        ResampleCase{"HermiteUp", kFilterHermite, Pattern(6, 4, 4), 6, 4, 9, 5,
                     {116, 143, 162, 190, 217, 170, 8,   35,  45,  197, 63,  28,  65,  101, 118, 136,
                      172, 184, 100, 76,  82,  126, 169, 156, 77,  120, 136, 74,  123, 135, 119, 168,
                      160, 88,  70,  65,  133, 188, 161, 28,  84,  123, 180, 46,  0}},
        ResampleCase{"HermiteDown", kFilterHermite, Pattern(7, 5, 4), 7, 5, 3, 2, {109, 121, 125, 119, 126, 113}},
        ResampleCase{"LanczosUp", kFilterLanczos3, Pattern(6, 4, 5), 6, 4, 9, 5,
                     {145, 156, 215, 219, 65,  0,   37,  67,  79,  233, 118, 39,  94,  110, 131, 163,
                      191, 207, 132, 77,  89,  152, 84,  48,  108, 171, 208, 81,  143, 205, 163, 58,
                      45,  100, 91,  71,  179, 246, 183, 34,  84,  214, 232, 93,  0}},
        ResampleCase{"LanczosDown", kFilterLanczos3, Pattern(7, 5, 5), 7, 5, 3, 2, {134, 104, 115, 157, 108, 112}},
        ResampleCase{"MitchellUp", kFilterMitchell, Pattern(6, 4, 6), 6, 4, 9, 5,
                     {159, 178, 211, 219, 103, 48,  79,  88,  93,  46,  70,  105, 132, 133, 152, 168,
                      73,  19,  62,  98,  145, 171, 112, 97,  132, 112, 99,  134, 115, 129, 165, 109,
                      98,  142, 133, 123, 172, 68,  23,  82,  138, 197, 227, 117, 45}},
        ResampleCase{"MitchellDown", kFilterMitchell, Pattern(7, 5, 6), 7, 5, 3, 2, {116, 135, 99, 102, 125, 130}},
        // Sources one pixel wide or high: taps are mirrored back as often as needed.
        ResampleCase{"OnePixelTo3x2", kFilterLanczos3, {200}, 1, 1, 3, 2, {200, 199, 199, 198, 197, 197}},
        ResampleCase{"OneColumnTo2x5", kFilterLanczos3, {50, 150, 250}, 1, 3, 2, 5, {50, 49, 92, 91, 176, 175, 235, 234, 255, 255}},
        ResampleCase{"OneRowTo1x4", kFilterLanczos3, {0, 255, 128}, 3, 1, 1, 4, {149, 148, 148, 148}},
        ResampleCase{"OnePixelToOne", kFilterLanczos3, {77}, 1, 1, 1, 1, {77}}),
    [](const ::testing::TestParamInfo<ResampleCase>& info) { return std::string(info.param.name); });

TEST(ResampleChannel, ConstantChannels)
{
    const Bytes flat(64, 100);
    EXPECT_EQ(Resample(flat, 8, 8, 16, 16, kFilterBox), Bytes(256, 100));
    // Lanczos3 weights are not normalised: the rows alternate 100, 99 and 99, 98.
    Bytes lanczos = Resample(flat, 8, 8, 16, 16, kFilterLanczos3);
    // Doubling puts odd pixels halfway between two source pixels, where the six Lanczos3 weights
    // add up to about 0.994. 100 becomes 99.4 and is stored as 99; a pixel odd in both directions
    // gets 98.9 and is stored as 98, as fractions are dropped.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) EXPECT_EQ(lanczos[y * 16 + x], 100 - (x & 1) - (y & 1)) << x << ", " << y;
    // Results are clamped to 0-255: around an edge the sums reach -22.0 and 281.8.
    const Bytes edge = {0, 0, 255, 255};
    // up[1] lies at source position 0.5. Pixel 2 weighs -0.135 and pixel 3 weighs 0.024, and the
    // tap at -2 is mirrored to pixel 2 with another 0.024. That makes about -0.086 * 255 = -22.0,
    // which must become 0 and not wrap to a large byte.
    Bytes up = Resample(edge, 4, 1, 8, 1, kFilterLanczos3);
    EXPECT_EQ(up[1], 0);
    // Halfway up the edge the weights of the 255 pixels add up to about 0.497, which gives 126.8
    // and is cut to 126.
    EXPECT_EQ(up[3], 126);
    EXPECT_EQ(up[5], 255);
    EXPECT_EQ(up[7], 241);
}

TEST(ResampleChannel, InterleavedChannelsAtTheirSpan)
{
    // Channel 1 of 2-byte pixels in rows of 5 bytes; the destination is channel 0 of 3-byte pixels.
    const Bytes rows = {1, 10, 2, 20, 9, 3, 30, 4, 40, 9};
    Bytes out(3 * 2 * 2, kUntouched);
    ImageChannel to{out.data(), static_cast<uint32_t>(out.size()), 2, 2, 6, 3};
    // The view starts at the second byte, so its size is one less than the buffer. Its pixels lie
    // at offsets 0, 2, 5 and 7 of the view: 10, 20, 30 and 40. The 9 that ends each row is padding
    // and must not reach the result.
    ConstImageChannel from{rows.data() + 1, static_cast<uint32_t>(rows.size() - 1), 2, 2, 5, 2};
    ASSERT_EQ(ResampleChannel(to, from, kFilterBox), S_OK);
    // Only every third byte may change; the two others of each pixel belong to other channels.
    EXPECT_EQ(out, (Bytes{10, kUntouched, kUntouched, 20, kUntouched, kUntouched, 30, kUntouched, kUntouched, 40,
                          kUntouched, kUntouched}));
}

TEST(ResampleChannel, RefusesWhatItCannotDo)
{
    Bytes src(16, 5), dst(16, kUntouched);
    ImageChannel to{dst.data(), 16, 4, 4, 4, 1};
    ConstImageChannel from{src.data(), 16, 4, 4, 4, 1};
    EXPECT_EQ(ResampleChannel(to, from, kFilterCount), E_INVALIDARG);
    // 4 x 4 pixels need 16 bytes, one more than this view has.
    EXPECT_EQ(ResampleChannel(to, ConstImageChannel{src.data(), 15, 4, 4, 4, 1}, kFilterBox), E_INVALIDARG);
    // With a stride of 5 the last destination pixel would be byte 3 * 5 + 3 = 18, past the 16
    // bytes.
    EXPECT_EQ(ResampleChannel(ImageChannel{dst.data(), 16, 4, 4, 5, 1}, from, kFilterBox), E_INVALIDARG);
    // A source without pixels has nothing to sample, so it is an error as long as the destination
    // has pixels to fill.
    EXPECT_EQ(ResampleChannel(to, ConstImageChannel{src.data(), 16, 0, 4, 4, 1}, kFilterBox), E_INVALIDARG);
    EXPECT_EQ(dst, Bytes(16, kUntouched));
    // An empty destination needs no work, so it succeeds even with a null pointer.
    EXPECT_EQ(ResampleChannel(ImageChannel{nullptr, 0, 0, 0, 0, 1}, from, kFilterBox), S_OK);
}

TEST(FilterKernels, Values)
{
    // t is the distance from the filter's centre in either direction. The box counts 0.5 but not
    // -0.5, so a tap exactly on the border between two pixels is taken once and not twice. Other
    // values follow from the formulas: Hermite at -0.25 is 2 * 0.015625 - 3 * 0.0625 + 1 =
    // 0.84375.
    struct Case {
        uint32_t filter;
        double t, value;
    } cases[] = {
        {kFilterBox, 0.5, 1.0},          {kFilterBox, -0.5, 0.0},         {kFilterBox, 0.51, 0.0},
        {kFilterTent, -0.25, 0.75},      {kFilterTent, 1.0, 0.0},         {kFilterBell, 0.25, 0.6875},
        {kFilterBell, -1.0, 0.125},      {kFilterBell, 1.5, 0.0},         {kFilterBSpline, 0.0, 2.0 / 3.0},
        {kFilterBSpline, 1.0, 1.0 / 6.0}, {kFilterBSpline, -1.5, 0.125 / 6.0}, {kFilterHermite, 0.5, 0.5},
        {kFilterHermite, -0.25, 0.84375}, {kFilterLanczos3, 0.0, 1.0},    {kFilterLanczos3, 3.0, 0.0},
        {kFilterLanczos3, -1.5, -1.0 / (0.75 * 3.14159265358979323846 * 3.14159265358979323846)},
        {kFilterMitchell, 0.0, 8.0 / 9.0}, {kFilterMitchell, 1.0, 1.0 / 18.0}, {kFilterMitchell, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        const FilterKernel* k = GetFilterKernel(c.filter);
        // Must stop the test here, since the next line dereferences the kernel.
        ASSERT_NE(k, nullptr);
        EXPECT_NEAR(k->pfnValue(c.t), c.value, 1e-12) << "filter " << c.filter << " at " << c.t;
    }
    // Indexed by filter number, so the order must follow the filter constants. These values are
    // exact in binary, which lets the loop compare without a tolerance.
    const double supports[kFilterCount] = {0.5, 1.0, 1.5, 2.0, 1.0, 3.0, 2.0};
    for (uint32_t f = 0; f < kFilterCount; ++f) EXPECT_EQ(GetFilterKernel(f)->support, supports[f]);
    // The lookup answers a number past the last filter with null, where ResampleChannel returns
    // E_INVALIDARG.
    EXPECT_EQ(GetFilterKernel(7), nullptr);
}

}  // namespace
