// The view's surface for runs without a display: an EGL pbuffer whose points are half its
// pixels, as the game window's are.
#pragma once
#include <memory>
#include <string>

#include "platform/EglOffscreenSurface.h"
#include "platform/shell/EAGLView.h"

class PbufferShellSurface : public ShellSurface {
public:
    // Null with the reason when EGL gives no GL ES 1.1 pbuffer.
    static std::unique_ptr<PbufferShellSurface> Create(int width, int height, std::string* pError)
    {
        auto surface = EglOffscreenSurface::Create(width, height, EglColourFormat::kRgba8888, pError);
        if (!surface) return nullptr;
        return std::unique_ptr<PbufferShellSurface>(new PbufferShellSurface(std::move(surface)));
    }
    bool MakeCurrent() override { return m_pSurface->MakeCurrent(); }
    void Present() override {}
    void GetPixelSize(int32_t* pWidth, int32_t* pHeight) override
    {
        *pWidth = m_pSurface->GetWidth();
        *pHeight = m_pSurface->GetHeight();
    }
    void GetViewSize(float* pWidth, float* pHeight) override
    {
        *pWidth = static_cast<float>(m_pSurface->GetWidth()) / 2.0f;
        *pHeight = static_cast<float>(m_pSurface->GetHeight()) / 2.0f;
    }

private:
    explicit PbufferShellSurface(std::unique_ptr<EglOffscreenSurface> surface) : m_pSurface(std::move(surface)) {}
    std::unique_ptr<EglOffscreenSurface> m_pSurface;
};
