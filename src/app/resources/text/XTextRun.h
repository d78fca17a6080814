// XTextRun: one line of glyphs of a multi-page font laid out as the sprites of a multi-page
// sprite set, in units of the font's line height (a cell w wide and h high is w/h units wide
// and 1 unit high). It aligns the line, optionally puts four shadow copies under every glyph,
// colours the sprites and answers width and hit-test queries. The text instance owns one and
// decides when the layout runs; layout code and tests may use one on its own.
#pragma once
#include <cstdint>
#include <vector>

#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

class XMultiTexFont;
class XMultiPageSpriteSet;

// Alignment bits: bits 0-1 the vertical offset, then the horizontal side.
constexpr int32_t kTextVerticalMask = 0x3;
constexpr int32_t kTextRaise = 1;  // -0.5 units
constexpr int32_t kTextLower = 2;  // +0.5 units
constexpr int32_t kTextAlignLeft = 0x4;
constexpr int32_t kTextAlignRight = 0x8;

// Glyphs whose code point lies above this are symbols drawn a little lower (y by sy / 200).
constexpr uint16_t kTextSymbolCodePoint = 0x2600;

class XTextRun {
public:
    XTextRun();
    ~XTextRun();
    XTextRun(const XTextRun&) = delete;
    XTextRun& operator=(const XTextRun&) = delete;

    // The font the glyph ids name and the sprite set they become; both counted, both may be
    // null (nothing is laid out then).
    void SetTarget(XMultiTexFont* pFont, XMultiPageSpriteSet* pSprites);
    XMultiTexFont* GetFont() const { return m_pFont.get(); }
    XMultiPageSpriteSet* GetSprites() const { return m_pSprites.get(); }
    // No target, no glyphs, no layout (the arrays keep their room).
    void Reset();

    // Glyph ids: page in the high byte, cell in the low one; ids from 0xF000 up name no glyph.
    std::vector<uint16_t>& Glyphs() { return m_glyphs; }
    const std::vector<uint16_t>& Glyphs() const { return m_glyphs; }

    int32_t m_iAlignment = 0;
    bool m_bShadowMode = false;
    XMath::XColor4ub m_ShadowColour = {0, 0, 0, 255};
    XMath::XColor4ub m_TextColour = {255, 255, 255, 255};

    // Rebuilds the sprites from the glyphs. scale is the instance's (x, y) scale, shadow the
    // descriptor's shadow offsets; both only shape the shadow copies and the symbol offset.
    // Glyphs without a drawable cell (no glyph, a page or cell the font lacks, a cell without
    // height) are 0 units wide and draw nothing. Without a target every glyph stays at 0.
    void LayOut(float scaleX, float scaleY, float shadowX, float shadowY);

    // Layout position (x, y) and half-size (w, h) of each glyph, before any animation.
    const std::vector<XMath::XVector2f>& GetGlyphOffsets() const { return m_offsets; }
    const std::vector<XMath::XVector2f>& GetGlyphHalfSizes() const { return m_halfSizes; }

    // The sum of the glyphs' cell widths over the height of page 0's cell 0.
    float GetUnscaledWidth() const;
    // From the last layout: the first glyph whose right edge, measured from the text's left
    // edge, lies beyond x (in units); the glyph count when none does.
    uint32_t GetCharIndexAt(float x) const;

    // TextColour into the glyphs' sprites: with the shadow mode on the last n colours, else
    // one colour for all sprites.
    void ApplyTextColour();
    // ShadowColour into the first 4n colours; false with the shadow mode off.
    bool ApplyShadowColour();
    // Writable parts of the sprite set's colour array (n glyphs): the glyph part is the last n
    // of 5n entries with the shadow mode on, else n entries; the shadow part the first 4n of 5n
    // entries, or null with the shadow mode off. Null without a sprite set or memory.
    XMath::XColor4ub* GetGlyphColours(uint32_t* pCount);
    XMath::XColor4ub* GetShadowColours(uint32_t* pCount);

private:
    QimPtr<XMultiTexFont> m_pFont;
    QimPtr<XMultiPageSpriteSet> m_pSprites;
    std::vector<uint16_t> m_glyphs;
    std::vector<XMath::XVector2f> m_offsets;
    std::vector<XMath::XVector2f> m_halfSizes;
};
