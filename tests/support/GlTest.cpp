#include "tests/support/GlTest.h"

#include "src/XSOGLES/XSOglModule.h"
#include "src/XSOGLES/XglApi.h"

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

// The GL drivers are loaded with dlopen and keep dynamic TLS; the sanitizer's tracking of it
// misreads this glibc's thread vectors, and the leak check at exit then crashes in its tracer
// (which programs hit it depends on their layout). The TLS of the drivers holds no pointer of
// ours, so the GL test programs leave it untracked.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
