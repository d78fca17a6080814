/*
 * Proves the GL path works by clearing one frame in the engine's own render context and comparing
 * a pixel read back. The EGL surface is made current first, because the engine's window and
 * context are initialised on top of it.
 */
#include "HeadlessFrame.h"

#include <cstdio>
#include <string>

#include "EglOffscreenSurface.h"
#include "Qimmo.h"
#include "XOglContext.h"
#include "XOglWindow.h"
#include "XglApi.h"

bool DrawHeadlessFrame()
{
    constexpr int kWidth = 480, kHeight = 320;
    std::string error;
    auto surface = EglOffscreenSurface::Create(kWidth, kHeight, EglColourFormat::kRgba8888, &error);
    if (!surface || !surface->MakeCurrent()) {
        std::printf("pellums: no off-screen GL surface: %s\n", surface ? "eglMakeCurrent failed" : error.c_str());
        return false;
    }
    QimPtr<XOglContext> context = static_cast<XOglContext*>(QimCreateInstance(CLSID_XOglContext));
    QimPtr<XOglWindow> window = static_cast<XOglWindow*>(QimCreateInstance(CLSID_XOglWindow));
    bool drawn = context && window && window->Initialise(nullptr, 0, 0, kWidth, kHeight) == S_OK &&
                 context->Initialise(window.get()) == S_OK;
    uint8_t pixel[4] = {};
    if (drawn) {
        // Dithering could shift a channel by a step, and the comparison below is exact.
        g_gl.Disable(xgl::DITHER);
        context->SetViewport(0, 0, kWidth, kHeight);
        // These values fall on whole 8-bit steps: 51 / 255 is stored as 51 and 102 / 255 as 102,
        // so no rounding tolerance is needed.
        context->SetClearColour(XMath::XColor4f{0.0f, 51 / 255.0f, 102 / 255.0f, 1.0f});
        context->BeginFrame();
        context->Clear(kClearColour | kClearDepth);
        context->EndFrame();
        g_gl.ReadPixels(kWidth / 2, kHeight / 2, 1, 1, xgl::RGBA, xgl::UNSIGNED_BYTE, pixel);
        // The array starts as zeros, so a read that delivers nothing fails on green and counts as
        // not drawn.
        drawn = pixel[0] == 0 && pixel[1] == 51 && pixel[2] == 102 && pixel[3] == 255;
        context->ReleaseCurrent();
    }
    const char* renderer = reinterpret_cast<const char*>(g_gl.GetString(xgl::RENDERER));
    std::printf("pellums: %s a %dx%d frame off-screen through OpenGL ES 1.1 on %s; PVRTC textures %s\n",
                drawn ? "cleared" : "could not clear", kWidth, kHeight, renderer ? renderer : "(unknown)",
                XglHasExtension(kXglPvrtcExtension) ? "available" : "absent");
    surface->ReleaseCurrent();
    return drawn;
}
