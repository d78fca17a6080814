#include "GlTest.h"

#include "XSOglModule.h"
#include "XglApi.h"

void GlTest::QueueTestClasses()
{
    QueueOglModuleClasses();
    RegisterOglUnit();
}

void GlTest::SetUp()
{
    EngineTest::SetUp();
    std::string error;
    m_pSurface = EglOffscreenSurface::Create(kWidth, kHeight, GetFormat(), &error);
    ASSERT_NE(m_pSurface, nullptr) << error;
    ASSERT_TRUE(m_pSurface->MakeCurrent());
    g_gl.Disable(xgl::DITHER);
}

void GlTest::TearDown()
{
    m_pSurface.reset();
    EngineTest::TearDown();
}

std::array<uint8_t, 4> GlTest::ReadPixel(int x, int y)
{
    std::array<uint8_t, 4> rgba{};
    g_gl.ReadPixels(x, y, 1, 1, xgl::RGBA, xgl::UNSIGNED_BYTE, rgba.data());
    return rgba;
}
