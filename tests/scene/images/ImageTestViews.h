// Views over test buffers. Every buffer is a vector of exactly the bytes a case needs, so that
// the sanitizer reports any read or write past them.
#pragma once
#include <cstdint>
#include <vector>

#include "src/scene/images/ImageLayout.h"

using Bytes = std::vector<uint8_t>;

inline ImageLevel LevelOf(Bytes& b, uint32_t stride, uint32_t width, uint32_t height)
{
    return {b.data(), static_cast<uint32_t>(b.size()), stride, width, height};
}

inline ConstImageLevel LevelOf(const Bytes& b, uint32_t stride, uint32_t width, uint32_t height)
{
    return {b.data(), static_cast<uint32_t>(b.size()), stride, width, height};
}

// A laid-out chain: the arrays and the data it views.
struct TestChain {
    ImageFormat format;
    uint32_t width, height, mipLevels;
    std::vector<uint32_t> strides, offsets;
    Bytes data;

    TestChain(ImageFormat f, uint32_t w, uint32_t h, uint32_t levels, uint8_t fill = 0)
        : format(f), width(w), height(h), mipLevels(levels), strides(levels), offsets(levels)
    {
        uint32_t bytes = 0;
        ComputeImageLayout(f, w, h, levels, strides.data(), offsets.data(), &bytes);
        data.assign(bytes, fill);
    }

    ImageChain View()
    {
        return {format, width, height, mipLevels, data.data(), static_cast<uint32_t>(data.size()),
                strides.data(), offsets.data(), static_cast<uint32_t>(strides.size())};
    }

    // The bytes of level i.
    Bytes Level(uint32_t i) const
    {
        uint32_t end = i + 1 < mipLevels ? offsets[i + 1] : static_cast<uint32_t>(data.size());
        return Bytes(data.begin() + offsets[i], data.begin() + end);
    }
};
