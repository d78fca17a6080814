// Shaders: how a shape looks, as the render-state attributes and texture stages that apply while
// its geometry is drawn. Fonts are shaders too: a texture font carries the origin and size of
// every frame (glyph or sprite frame) in its texture; a multi-texture font spreads its glyphs
// over pages. Every list and reference here is counted; null references are legal.
#pragma once
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XTextureStage.h"

// Bits 1-2 of a shader's Flags: its transparency class.
constexpr uint32_t kShaderTransparencyMask = 0x6;

class XShader : public XContainer {
    QIM_DECLARE_CONTAINER(XShader)
public:
    XShader() = default;

    unsigned int GetFlags() const { return m_uShaderFlags; }
    void SetFlags(unsigned int flags) { m_uShaderFlags = flags; }
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& name) { m_Name = name; }  // shares the buffer

private:
    uint32_t m_uShaderFlags = 0;
    XString m_Name;
};

// A list of texture stages (the first is drawn) and a list of attributes.
class XSimpleShader : public XShader {
    QIM_DECLARE_CONTAINER(XSimpleShader)
public:
    XSimpleShader() = default;
    // Replaces the first texture stage, or appends the stage to an empty list.
    HRESULT SetFirstTextureStage(XTextureStage* pStage)
    {
        return m_TextureStages.GetCount() ? m_TextureStages.Set(0, pStage) : m_TextureStages.Append(pStage);
    }
    XMFArray<XTextureStage*> m_TextureStages;
    XMFArray<XAttribute*> m_Attributes;
};

// A list of simple shaders; the first is drawn.
class XMultiShader : public XShader {
    QIM_DECLARE_CONTAINER(XMultiShader)
public:
    XMultiShader() = default;
    XMFArray<XSimpleShader*> m_Shaders;
};

// Attributes and two texture layers.
class XMultiTexShader : public XShader {
    QIM_DECLARE_CONTAINER(XMultiTexShader)
public:
    XMultiTexShader() = default;
    ~XMultiTexShader();
    XTextureStage* GetLayer1() const { return m_pLayer1; }
    void SetLayer1(XTextureStage* p);
    XTextureStage* GetLayer2() const { return m_pLayer2; }
    void SetLayer2(XTextureStage* p);

    XMFArray<XAttribute*> m_Attributes;

private:
    XTextureStage* m_pLayer1 = nullptr;
    XTextureStage* m_pLayer2 = nullptr;
};

// A texture (the first texture stage) whose frames are glyphs or sprite frames: entry i of
// CharCoords is frame i's texture-coordinate origin, entry i of CharSizes its size.
class XTexFont : public XSimpleShader {
    QIM_DECLARE_CONTAINER(XTexFont)
public:
    XTexFont() = default;
    XMFArray<XMath::XCoord2f> m_CharCoords;
    XMFArray<XMath::XVector2f> m_CharSizes;
};

// One page of a multi-texture font: its texture and, per glyph g of the page, origin, size and
// left and right kerning bytes.
class XMultiTexFontPage : public XShader {
    QIM_DECLARE_CONTAINER(XMultiTexFontPage)
public:
    XMultiTexFontPage() = default;
    ~XMultiTexFontPage();
    XTextureStage* GetTexture() const { return m_pTexture; }
    void SetTexture(XTextureStage* p);

    XMFArray<uint16_t> m_CharacterMap;
    XMFArray<XMath::XCoord2f> m_CharCoords;
    XMFArray<XMath::XVector2f> m_CharSizes;
    XMFArray<uint8_t> m_CharKernLeft;
    XMFArray<uint8_t> m_CharKernRight;

private:
    XTextureStage* m_pTexture = nullptr;
};

// Glyph ids of multi-texture fonts: the high byte is the page, the low byte the glyph within it;
// ids from 0xF000 up name no glyph (the character is skipped).
constexpr uint16_t kFirstNoGlyphId = 0xF000;
struct XGlyphRef {
    uint32_t uPage;
    uint32_t uGlyph;
};

// A font spread over pages. AsciiMap gives the glyph id of an 8-bit character code,
// CharacterMap that of a character index.
class XMultiTexFont : public XShader {
    QIM_DECLARE_CONTAINER(XMultiTexFont)
public:
    XMultiTexFont() = default;

    // The page and glyph of a glyph id; false for the ids of no glyph and for pages or glyphs
    // the font does not have (a page's glyph tables may be shorter than 256 entries).
    bool FindGlyph(uint16_t glyphId, XGlyphRef* pOut) const;
    // The glyph's cell size (its page's CharSizes entry); false for no glyph and for a cell
    // without height or with a negative or non-finite size, from which nothing can be drawn
    // or measured.
    bool GetDrawableCell(uint16_t glyphId, XMath::XVector2f* pSize) const;
    // The glyph's width in font units: its CharSizes x divided by the font size (the y of
    // entry 0 of page 0's CharSizes). 0 for no glyph, a cell without height and a font without
    // a usable size.
    float GetGlyphWidth(uint16_t glyphId) const;

    XMFArray<XAttribute*> m_Attributes;
    XMFArray<XMultiTexFontPage*> m_FontPages;
    XMFArray<uint16_t> m_AsciiMap;
    XMFArray<uint16_t> m_CharacterMap;
};
