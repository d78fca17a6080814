// An off-screen OpenGL ES 1.1 drawable: a pbuffer on EGL's surfaceless Mesa platform, which
// needs no window system (tests and headless runs draw into it). The EGL objects stay inside
// this layer; the header carries no EGL header.
#pragma once
#include <memory>
#include <string>

enum class EglColourFormat {
    kRgba8888,
    kRgb565,
};

class EglOffscreenSurface {
public:
    // A surface of exactly that colour format with at least 16 depth bits and 8 stencil bits
    // (the refracting sea masks its water with them), and a GL ES 1 context for it; null with
    // the reason in *pError when EGL cannot give one.
    static std::unique_ptr<EglOffscreenSurface> Create(int width, int height, EglColourFormat format, std::string* pError);
    ~EglOffscreenSurface();
    EglOffscreenSurface(const EglOffscreenSurface&) = delete;
    EglOffscreenSurface& operator=(const EglOffscreenSurface&) = delete;

    // Binds the context and the surface to the calling thread.
    bool MakeCurrent();
    void ReleaseCurrent();

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    EglColourFormat GetFormat() const { return m_eFormat; }
    // The bits of the chosen configuration: red, green, blue, alpha, depth.
    const int* GetBits() const { return m_bits; }

private:
    EglOffscreenSurface() = default;

    void* m_pDisplay = nullptr;
    void* m_pContext = nullptr;
    void* m_pSurface = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    EglColourFormat m_eFormat = EglColourFormat::kRgba8888;
    int m_bits[5] = {};
};
