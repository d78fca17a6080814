// The debug text overlay of the render manager: text printed into a buffer during a frame
// becomes the lines of a screen-text shape, drawn once by the manager's draw action on top of
// the frame, and the buffer starts empty again. The font is a texture of 16 x 16-pixel glyphs,
// glyph i the i-th cell from the top left, row by row.
#pragma once
#include <cstdint>

#include "src/core/object/QimPtr.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

class XDebugTextOverlay {
public:
    static constexpr uint32_t kBufferCapacity = 2048;
    static constexpr uint32_t kFormatBufferSize = 1024;
    static constexpr uint32_t kGlyphPixels = 16;

    XDebugTextOverlay();
    XDebugTextOverlay(const XDebugTextOverlay&) = delete;
    XDebugTextOverlay& operator=(const XDebugTextOverlay&) = delete;

    // Makes the shape "Debug Text" over the screen text with a font on the named image of the
    // resource manager. Without that image the shape keeps no geometry and no shader and draws
    // nothing (0 all the same); E_FAIL without memory.
    HRESULT SetUp(const char* pFontImageName);
    // Formats into a buffer of kFormatBufferSize bytes (longer text is cut) and appends the
    // text, without its terminating zero, to the text buffer.
    void Printf(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    // Each line of the buffer (ended by a line feed, a zero byte or the buffer's end) that is
    // not empty becomes a screen-text line at the text position, one line height below the
    // line before (empty lines advance too); the shape is drawn, and buffer and lines emptied.
    HRESULT Draw(IXDrawAction* pAction);
    // Discards the buffered text and the screen-text lines.
    void Clear();

    // The font's glyph grid for an image of the size: (width / 16) x (height / 16) glyphs of
    // 16 x 16 pixels, rows from the top of the image down, columns left to right, worked out
    // by whole rows and columns. E_FAIL without memory (the font is then unchanged).
    static HRESULT SetGlyphGrid(XTexFont* pFont, uint32_t width, uint32_t height);

    XMemoryStream* GetBuffer() const { return m_pBuffer.get(); }
    XShape* GetShape() const { return m_pShape.get(); }
    XScreenText* GetScreenText() const { return m_pText.get(); }
    XTexFont* GetFont() const { return m_pFont.get(); }
    const XMath::XCoord2f& GetTextPosition() const { return m_position; }
    const XMath::XColor4f& GetTextColour() const { return m_colour; }
    uint16_t GetLineHeight() const { return m_uLineHeight; }

private:
    QimPtr<XMemoryStream> m_pBuffer;
    QimPtr<XShape> m_pShape;
    QimPtr<XScreenText> m_pText;
    QimPtr<XTexFont> m_pFont;
    XMath::XCoord2f m_position = {0.0f, 0.0f};
    XMath::XColor4f m_colour = {1.0f, 0.0f, 0.5f, 0.5f};
    uint16_t m_uLineHeight = 12;
};
