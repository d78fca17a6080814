/*
 * Creates an OpenGL ES 1 context with an off-screen pbuffer, so drawing needs no window. Create
 * opens the process-wide display once, picks a configuration with exactly the wanted colour bits,
 * then makes the context and the surface; a failed step returns null with a reason in the error
 * text. The new surface isn't current yet: MakeCurrent must succeed on the drawing thread before
 * GL calls. Each object owns its context and surface, while all share the display.
 */
#include "platform/EglOffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace {

// The surfaceless display: initialised with the first surface, kept for the process (ending
// it would unload the driver, which takes the driver's own start-up allocations with it).
EGLDisplay s_display = EGL_NO_DISPLAY;

// eglGetError reports this thread's latest EGL call and resets the code, so this must run right
// after the failing call, before another EGL call.
std::string EglFailure(const char* pWhat)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", pWhat, static_cast<unsigned>(eglGetError()));
    return text;
}

bool OpenDisplay(std::string* pError)
{
    if (s_display != EGL_NO_DISPLAY) return true;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *pError = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        *pError = EglFailure("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        *pError = EglFailure("eglInitialize");
        return false;
    }
    // Stored only once initialised, so a failed attempt is tried afresh by the next Create.
    s_display = display;
    return true;
}

// The first configuration with exactly the format's colour bits.
bool ChooseConfig(EglColourFormat format, EGLConfig* pConfig, int bits[5])
{
    const bool rgba = format == EglColourFormat::kRgba8888;
    const EGLint want[4] = {rgba ? 8 : 5, rgba ? 8 : 6, rgba ? 8 : 5, rgba ? 8 : 0};
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                 EGL_RED_SIZE,     want[0],          EGL_GREEN_SIZE,      want[1],
                                 EGL_BLUE_SIZE,    want[2],          EGL_ALPHA_SIZE,      want[3],
                                 EGL_DEPTH_SIZE,   16,               EGL_STENCIL_SIZE,    8,
                                 EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    // EGL treats these sizes as minimums and lists deeper colours first, so a request for 5, 6, 5,
    // 0 can return 8, 8, 8, 8 ahead of it; the loop below keeps only exact matches.
    if (!eglChooseConfig(s_display, attributes, configs, 64, &count)) return false;
    // Depth is reported but not compared: 16 is its minimum, and 24 is accepted.
    const EGLint names[5] = {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE, EGL_DEPTH_SIZE};
    for (EGLint i = 0; i < count; ++i) {
        EGLint have[5] = {};
        for (int k = 0; k < 5; ++k) eglGetConfigAttrib(s_display, configs[i], names[k], &have[k]);
        if (have[0] != want[0] || have[1] != want[1] || have[2] != want[2] || have[3] != want[3]) continue;
        *pConfig = configs[i];
        for (int k = 0; k < 5; ++k) bits[k] = have[k];
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<EglOffscreenSurface> EglOffscreenSurface::Create(int width, int height, EglColourFormat format,
                                                                 std::string* pError)
{
    std::string ignored;
    // From here the helpers can write an error without testing for null.
    if (!pError) pError = &ignored;
    if (width <= 0 || height <= 0) {
        *pError = "the surface size must be positive";
        return nullptr;
    }
    if (!OpenDisplay(pError)) return nullptr;
    // Owned from the start, so each early return below destroys whatever has been made so far.
    std::unique_ptr<EglOffscreenSurface> s(new EglOffscreenSurface());
    s->m_pDisplay = s_display;
    s->m_iWidth = width;
    s->m_iHeight = height;
    s->m_eFormat = format;
    EGLConfig config;
    if (!ChooseConfig(format, &config, s->m_bits)) {
        *pError = format == EglColourFormat::kRgba8888 ? "no RGBA8888 pbuffer configuration" : "no RGB565 pbuffer configuration";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *pError = EglFailure("eglBindAPI(EGL_OPENGL_ES_API)");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    s->m_pContext = eglCreateContext(s_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (s->m_pContext == EGL_NO_CONTEXT) {
        // A null handle tells the destructor there is no context to destroy.
        s->m_pContext = nullptr;
        *pError = EglFailure("eglCreateContext (OpenGL ES 1)");
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s->m_pSurface = eglCreatePbufferSurface(s_display, config, surfaceAttributes);
    if (s->m_pSurface == EGL_NO_SURFACE) {
        s->m_pSurface = nullptr;
        *pError = EglFailure("eglCreatePbufferSurface");
        return nullptr;
    }
    return s;
}

EglOffscreenSurface::~EglOffscreenSurface()
{
    // EGL puts off destroying a context or surface while it is current, so it is released first.
    // The test sees only the calling thread's current context.
    if (eglGetCurrentContext() == m_pContext) ReleaseCurrent();
    if (m_pSurface) eglDestroySurface(m_pDisplay, m_pSurface);
    if (m_pContext) eglDestroyContext(m_pDisplay, m_pContext);
}

bool EglOffscreenSurface::MakeCurrent()
{
    return eglMakeCurrent(m_pDisplay, m_pSurface, m_pSurface, m_pContext) == EGL_TRUE;
}

void EglOffscreenSurface::ReleaseCurrent() { eglMakeCurrent(m_pDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
