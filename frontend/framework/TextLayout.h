// A laid-out block of text as the start-up's legal text uses it, until the front end's text
// blocks are built: it keeps what it was set up with, the text and whether it is shown.
#pragma once
#include <cstdint>
#include <string>

class TextLayout {
public:
    void Init(float x, float y, int32_t scene, int32_t alignX, int32_t alignY, int32_t lines, uint32_t colour,
              int32_t flags, float size, float spacing, float lineHeight)
    {
        m_fX = x, m_fY = y, m_iScene = scene, m_iAlignX = alignX, m_iAlignY = alignY, m_iLines = lines;
        m_uColour = colour, m_iFlags = flags, m_fSize = size, m_fSpacing = spacing, m_fLineHeight = lineHeight;
        m_bInitialised = true;
    }
    void SetText(const char* pText, int32_t flags, float wrapWidth)
    {
        m_Text = pText ? pText : "";
        m_iTextFlags = flags;
        m_fWrapWidth = wrapWidth;
        ++m_uLayouts;
    }
    void SetVisible(bool visible) { m_bVisible = visible; }

    float m_fX = 0.0f, m_fY = 0.0f;
    int32_t m_iScene = 0, m_iAlignX = 0, m_iAlignY = 0, m_iLines = 0;
    uint32_t m_uColour = 0;
    int32_t m_iFlags = 0;
    float m_fSize = 0.0f, m_fSpacing = 0.0f, m_fLineHeight = 0.0f;
    bool m_bInitialised = false;
    std::string m_Text;
    int32_t m_iTextFlags = 0;
    float m_fWrapWidth = 0.0f;
    uint32_t m_uLayouts = 0;  // how often a text was laid out
    bool m_bVisible = true;
};
