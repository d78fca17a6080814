// The fixture of every test that draws: the engine with the GL back end's classes, and a
// small off-screen GL ES 1.1 surface made current on EGL's surfaceless platform (no window
// system needed), with dithering off so that pixels come out exact.
#pragma once
#include <array>
#include <memory>

#include "platform/EglOffscreenSurface.h"
#include "tests/support/TestEngine.h"

class GlTest : public EngineTest {
protected:
    static constexpr int kWidth = 8;
    static constexpr int kHeight = 8;

    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;
    // The colour format of the surface; RGBA8888 unless a test asks for another.
    virtual EglColourFormat GetFormat() const { return EglColourFormat::kRgba8888; }

    // The pixel at (x, y), counted from the bottom left, as R, G, B, A bytes.
    static std::array<uint8_t, 4> ReadPixel(int x, int y);

    std::unique_ptr<EglOffscreenSurface> m_pSurface;
};
