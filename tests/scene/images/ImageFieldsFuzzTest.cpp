// Image fields as a file may hold them, in any combination: every routine must stay inside the
// bytes it is given (the sanitizer watches) and report a failure rather than write in part.
#include <gtest/gtest.h>

#include "src/scene/images/ImageColorKey.h"
#include "src/scene/images/ImageConversion.h"
#include "src/scene/images/ImageScale.h"
#include "src/scene/images/ImageTransparency.h"
#include "tests/scene/images/ImageTestViews.h"

namespace {

// The fixed start value makes every run draw the same sequence, so a failure can be repeated.
// Adding or removing one draw changes the fields drawn after it.
class Lcg {
public:
    // The bound must not be zero. The shift keeps the upper 31 bits, because the low bits of such
    // a generator repeat after short periods; even with the bound 0xFFFFFFFF no result exceeds
    // 0x7FFFFFFF.
    uint32_t Next(uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>((m_state >> 33) % bound);
    }

private:
    uint64_t m_state = 0x1234;
};

// A chain with random fields: mostly near a real layout, sometimes far from it.
struct RandomChain {
    ImageFormat format;
    uint32_t width, height, levels;
    std::vector<uint32_t> strides, offsets;
    Bytes data;

    // Three times in four there is one stride per level, otherwise 0 to mipLevels + 1 of them, so
    // the arrays may disagree with the level count. offsets takes its size from strides and must
    // stay declared after it.
    RandomChain(Lcg& r, ImageFormat f, uint32_t w, uint32_t h, uint32_t mipLevels)
        : format(f), width(w), height(h), levels(mipLevels), strides(r.Next(4) ? mipLevels : r.Next(mipLevels + 2)), offsets(strides.size())
    {
        std::vector<uint32_t> realStrides(levels), realOffsets(levels);
        uint32_t bytes = 0;
        bool laidOut = QIM_SUCCEEDED(ComputeImageLayout(f, w, h, levels, realStrides.data(), realOffsets.data(), &bytes));
        for (size_t i = 0; i < strides.size(); ++i) {
            // Comparing i with levels keeps the reads of the real arrays in range when strides has
            // an extra entry.
            bool real = laidOut && i < levels && r.Next(16) != 0;
            strides[i] = real ? realStrides[i] + (r.Next(16) == 0) : r.Next(r.Next(2) ? 64 : 0xFFFFFFFFu);
            offsets[i] = real ? realOffsets[i] : r.Next(r.Next(2) ? 256 : 0xFFFFFFFFu);
        }
        uint32_t size = laidOut && r.Next(6) != 0 ? bytes : r.Next(2048);
        // Cuts 1 to size bytes off the end, so the size cannot wrap below zero: 10 bytes become 0
        // to 9.
        if (r.Next(8) == 0 && size > 0) size -= 1 + r.Next(size);
        data.resize(size);
        for (uint8_t& b : data) b = static_cast<uint8_t>(r.Next(256));
    }

    ImageChain View()
    {
        return {format, width, height, levels, data.data(), static_cast<uint32_t>(data.size()), strides.data(), offsets.data(),
                static_cast<uint32_t>(strides.size())};
    }
};

TEST(ImageFields, AnyFieldsStayInsideTheirBytes)
{
    Lcg r;
    for (int i = 0; i < 3000; ++i) {
        auto from = static_cast<ImageFormat>(r.Next(kImageFormat_Count + 2));
        const ImageConversion& pair = kImageConversions[r.Next(kImageConversionCount)];
        // Half of the draws take the source of a listed conversion, so that matching pairs come up
        // often enough to be converted.
        if (r.Next(2)) from = pair.source;
        uint32_t w = r.Next(r.Next(8) == 0 ? 600 : 40), h = r.Next(r.Next(8) == 0 ? 600 : 40), levels = r.Next(9);
        RandomChain src(r, from, w, h, levels);
        RandomChain dst(r, r.Next(4) ? pair.target : static_cast<ImageFormat>(r.Next(kImageFormat_Count)), w, h, levels);
        Bytes before = dst.data;
        HRESULT hr = ConvertImageChain(src.View(), dst.View());
        if (QIM_FAILED(hr)) {
            EXPECT_EQ(dst.data, before);
        }

        // Mip levels are generated in place, so here the source chain itself must be unchanged
        // after a failure.
        before = src.data;
        hr = GenerateMipLevels(src.View(), static_cast<TransparencyClass>(r.Next(3)));
        if (QIM_FAILED(hr)) {
            EXPECT_EQ(src.data, before);
        }

        Bytes palette(r.Next(40));
        PaletteBytes entries{static_cast<PaletteFormat>(r.Next(3)), palette.data(), static_cast<uint32_t>(palette.size())};
        ClassifyImageTransparency(from, w, h, src.data.data(), static_cast<uint32_t>(src.data.size()), &entries);

        ImageLevel level;
        // Only levels that GetImageChainLevel accepts go on to the routines for single levels.
        // Their results are not examined; the calls run for the sanitizer.
        if (GetImageChainLevel(src.View(), 0, &level)) {
            ColorKey key = MakeColorKey(1, 0, 1);
            FindColorKey(level, from, key);
            ImageLevel other;
            if (GetImageChainLevel(dst.View(), 0, &other)) {
                ScaleImageLevel(level, other, from, kTransparencyCutOut);
                ApplyColorKeyToR8G8B8(level, other, key);
            }
        }
    }
}

}  // namespace
