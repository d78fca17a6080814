/*
 * Makes the game's window and its GL context, held together by one object that releases both.
 * StartSdlVideo has to succeed before Create is called, and MakeCurrent before any GL drawing.
 * Sizes come from the drawable in pixels, from which the view's points are derived.
 */
#include "platform/SdlWindowSurface.h"

#include <SDL.h>

#include <cstring>

std::unique_ptr<SdlWindowSurface> SdlWindowSurface::Create(int width, int height, DepthStencil depth, std::string* pError)
{
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The object owns the window from here on, so a return without a context still destroys it
    // through the destructor.
    std::unique_ptr<SdlWindowSurface> surface(new SdlWindowSurface());
    surface->m_pWindow = SDL_CreateWindow("Pellums", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!surface->m_pWindow) {
        *pError = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    surface->m_pContext = SDL_GL_CreateContext(surface->m_pWindow);
    if (!surface->m_pContext) {
        *pError = std::string("no OpenGL ES 1.1 context: ") + SDL_GetError();
        return nullptr;
    }
    return surface;
}

SdlWindowSurface::~SdlWindowSurface()
{
    // The context goes first, while the window it was made for still exists.
    if (m_pContext) SDL_GL_DeleteContext(m_pContext);
    if (m_pWindow) SDL_DestroyWindow(m_pWindow);
}

bool SdlWindowSurface::MakeCurrent() { return SDL_GL_MakeCurrent(m_pWindow, m_pContext) == 0; }

void SdlWindowSurface::Present() { SDL_GL_SwapWindow(m_pWindow); }

void SdlWindowSurface::GetPixelSize(int32_t* pWidth, int32_t* pHeight)
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
    *pWidth = w;
    *pHeight = h;
}

void SdlWindowSurface::GetViewSize(float* pWidth, float* pHeight)
{
    // Two pixels make one point: a drawable of 960 by 640 gives a view of 480 by 320.
    int32_t w = 0, h = 0;
    GetPixelSize(&w, &h);
    *pWidth = static_cast<float>(w) / 2.0f;
    *pHeight = static_cast<float>(h) / 2.0f;
}

bool StartSdlVideo(std::string* pError)
{
    // GL ES through EGL, which Mesa offers on every window system.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        *pError = SDL_GetError();
        return false;
    }
    // SDL falls back to drivers that show nothing; without a window system there is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        *pError = std::string("only SDL's ") + driver + " video driver";
        // The message is built before this, because the driver's name is SDL's own string.
        SDL_Quit();
        return false;
    }
    return true;
}
