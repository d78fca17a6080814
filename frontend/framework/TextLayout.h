// A laid-out block of text as the start-up's legal text uses it, until the front end's text
// blocks are built: it keeps what it was set up with, exactly as given, the text and whether it
// is shown. Colours are 32-bit RGBA, red in the low byte (-1 is opaque white, 0xFF000000 opaque
// black).
#pragma once
#include <cstdint>
#include <string>

class TextLayout {
public:
    void Init(float x, float y, uint8_t sceneLayer, uint8_t scrollable, uint8_t visible, uint32_t colour,
              uint32_t shadowColour, uint8_t centred, float textSize, float lineGap, float boxHeight)
    {
        m_fX = x, m_fY = y, m_uSceneLayer = sceneLayer, m_bScrollable = scrollable, m_bVisible = visible;
        m_uColour = colour, m_uShadowColour = shadowColour, m_bCentred = centred;
        m_fTextSize = textSize, m_fLineGap = lineGap, m_fBoxHeight = boxHeight;
    }
    // The time is the owner's clock in ms, or 0.
    void SetText(const char* pText, uint32_t time, float wrapWidth)
    {
        m_Text = pText ? pText : "";
        m_uTime = time;
        m_fWrapWidth = wrapWidth;
        ++m_uLayouts;
    }
    void SetVisible(bool visible) { m_bVisible = visible; }

    float m_fX = 0.0f, m_fY = 0.0f;
    uint8_t m_uSceneLayer = 0;
    uint8_t m_bScrollable = 0;
    uint8_t m_bVisible = 0;
    uint32_t m_uColour = 0;
    uint32_t m_uShadowColour = 0;
    uint8_t m_bCentred = 0;
    float m_fTextSize = 10.0f, m_fLineGap = 0.0f, m_fBoxHeight = 20.0f;
    std::string m_Text;
    uint32_t m_uTime = 0;
    float m_fWrapWidth = 0.0f;
    uint32_t m_uLayouts = 0;  // how often a text was laid out
};
