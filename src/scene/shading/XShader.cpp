/*
 * Holds the field tables of the shader and font classes, their counted texture references, and
 * glyph lookup. Lookup is layered: FindGlyph splits an id and checks that the glyph exists,
 * GetDrawableCell adds the size checks, and GetGlyphWidth scales the result by the font size. Each
 * step relies on the checks of the one before it.
 */
#include "src/scene/shading/XShader.h"

#include <cmath>

namespace {

constexpr XSubType kSubTypeAttribute = {"XAttribute", nullptr, nullptr};
constexpr XSubType kSubTypeTextureStage = {"XTextureStage", nullptr, nullptr};
constexpr XSubType kSubTypeSimpleShader = {"XSimpleShader", nullptr, nullptr};
constexpr XSubType kSubTypeFontPage = {"XMultiTexFontPage", nullptr, nullptr};

// Counted assignment: the new object gains its reference before the old one loses its own.
void Assign(XTextureStage** ppMember, XTextureStage* pObject)
{
    XTextureStage* old = *ppMember;
    *ppMember = pObject;
    // Assigning the object already held takes a count of 1 to 2 and back to 1; releasing first
    // would destroy it.
    if (pObject) pObject->AddRef();
    if (old) old->Release();
}

}  // namespace

QIM_BEGIN_FIELDS(XShader)
QIM_FIELD(Uint32, Flags, m_uShaderFlags, 0)
QIM_FIELD(String, Name, m_Name, "")
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XSimpleShader)
QIM_ARRAY_FIELD_EX(Ctr, TextureStages, m_TextureStages, 0, &kSubTypeTextureStage, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, Attributes, m_Attributes, 0, &kSubTypeAttribute, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiShader)
QIM_ARRAY_FIELD_EX(Ctr, Shaders, m_Shaders, 0, &kSubTypeSimpleShader, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiTexShader)
QIM_ARRAY_FIELD_EX(Ctr, Attributes, m_Attributes, 0, &kSubTypeAttribute, nullptr)
QIM_FIELD_EX(Ctr, Layer1, m_pLayer1, 0, &kSubTypeTextureStage, nullptr)
QIM_FIELD_EX(Ctr, Layer2, m_pLayer2, 0, &kSubTypeTextureStage, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexFont)
QIM_ARRAY_FIELD(Coord2f, CharCoords, m_CharCoords)
QIM_ARRAY_FIELD(Vector2f, CharSizes, m_CharSizes)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiTexFontPage)
QIM_FIELD_EX(Ctr, Texture, m_pTexture, 0, &kSubTypeTextureStage, nullptr)
QIM_ARRAY_FIELD(Uint16, CharacterMap, m_CharacterMap)
QIM_ARRAY_FIELD(Coord2f, CharCoords, m_CharCoords)
QIM_ARRAY_FIELD(Vector2f, CharSizes, m_CharSizes)
QIM_ARRAY_FIELD(Uint8, CharKernLeft, m_CharKernLeft)
QIM_ARRAY_FIELD(Uint8, CharKernRight, m_CharKernRight)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiTexFont)
QIM_ARRAY_FIELD_EX(Ctr, Attributes, m_Attributes, 0, &kSubTypeAttribute, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, FontPages, m_FontPages, 0, &kSubTypeFontPage, nullptr)
QIM_ARRAY_FIELD(Uint16, AsciiMap, m_AsciiMap)
QIM_ARRAY_FIELD(Uint16, CharacterMap, m_CharacterMap)
QIM_END_FIELDS()

XMultiTexShader::~XMultiTexShader()
{
    // Assigning null gives up the layer's reference.
    Assign(&m_pLayer1, nullptr);
    Assign(&m_pLayer2, nullptr);
}
void XMultiTexShader::SetLayer1(XTextureStage* p) { Assign(&m_pLayer1, p); }
void XMultiTexShader::SetLayer2(XTextureStage* p) { Assign(&m_pLayer2, p); }

XMultiTexFontPage::~XMultiTexFontPage() { Assign(&m_pTexture, nullptr); }
void XMultiTexFontPage::SetTexture(XTextureStage* p) { Assign(&m_pTexture, p); }

bool XMultiTexFont::FindGlyph(uint16_t glyphId, XGlyphRef* pOut) const
{
    if (glyphId >= kFirstNoGlyphId) return false;
    // Glyph id 0x0203 is glyph 3 of page 2.
    const uint32_t page = glyphId >> 8;
    const uint32_t glyph = glyphId & 0xFFu;
    if (page >= m_FontPages.GetCount() || !m_FontPages[page]) return false;
    const XMultiTexFontPage* p = m_FontPages[page];
    // Both tables must reach the glyph, since GetDrawableCell then reads m_CharSizes without a
    // check of its own. On failure the output is left untouched.
    if (glyph >= p->m_CharCoords.GetCount() || glyph >= p->m_CharSizes.GetCount()) return false;
    *pOut = {page, glyph};
    return true;
}

bool XMultiTexFont::GetDrawableCell(uint16_t glyphId, XMath::XVector2f* pSize) const
{
    XGlyphRef ref;
    if (!FindGlyph(glyphId, &ref)) return false;
    // Zero width is accepted and zero height is not. The test below is written as a negated
    // comparison because not-a-number fails every ordering and so is refused too.
    const XMath::XVector2f& size = m_FontPages[ref.uPage]->m_CharSizes[ref.uGlyph];
    // Negative, infinite or not-a-number sizes come only from damaged files.
    if (!(size.y > 0.0f && size.x >= 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) return false;
    *pSize = size;
    return true;
}

float XMultiTexFont::GetGlyphWidth(uint16_t glyphId) const
{
    XMath::XVector2f cell;
    if (!GetDrawableCell(glyphId, &cell) || !m_FontPages[0] || m_FontPages[0]->m_CharSizes.GetCount() == 0) return 0.0f;
    // The divisor comes from page 0 whichever page holds the glyph, so widths from different pages
    // share one scale: a cell 12 wide in a font of size 16 measures 0.75.
    const float size = m_FontPages[0]->m_CharSizes[0].y;
    // Written this way round to refuse not-a-number along with zero and negative sizes.
    if (!(size > 0.0f)) return 0.0f;
    return cell.x / size;
}
