// The game window: an SDL2 window with an OpenGL ES 1.1 context (Mesa through EGL), its
// pixels twice its points.
#pragma once
#include <memory>
#include <string>

#include "platform/shell/EAGLView.h"

struct SDL_Window;

class SdlWindowSurface : public ShellSurface {
public:
    // Needs SDL's video started. Null with the reason when no window or no GL ES 1.1 context
    // can be had; the depth and stencil buffers are the device type's.
    static std::unique_ptr<SdlWindowSurface> Create(int width, int height, DepthStencil depth, std::string* pError);
    ~SdlWindowSurface() override;

    bool MakeCurrent() override;
    void Present() override;
    void GetPixelSize(int32_t* pWidth, int32_t* pHeight) override;
    void GetViewSize(float* pWidth, float* pHeight) override;
    SDL_Window* GetWindow() const { return m_pWindow; }

private:
    SdlWindowSurface() = default;
    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr;
};

// Whether SDL's video can start (a display is there).
bool StartSdlVideo(std::string* pError);
