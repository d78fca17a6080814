/*
 * Lays a line of glyph ids out as sprites, placing each glyph edge to edge with the one before and
 * then shifting the whole line for its alignment. SetTarget and the glyphs come first, then
 * LayOut, which fills the sprite set's arrays and also keeps plain positions for the hit test.
 * With shadows on, every sprite array holds five blocks of n entries, the four shadow copies first
 * and the text last. The colour methods rely on that same order.
 */
#include "src/app/resources/text/XTextRun.h"

#include <algorithm>

#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/shading/XShader.h"

XTextRun::XTextRun() = default;
XTextRun::~XTextRun() = default;

void XTextRun::SetTarget(XMultiTexFont* pFont, XMultiPageSpriteSet* pSprites)
{
    m_pFont = pFont;
    m_pSprites = pSprites;
}

void XTextRun::Reset()
{
    // Alignment, shadow mode and colours keep their values, so a run that is used again needs them
    // set anew, as XTextInstance::Initialise does.
    SetTarget(nullptr, nullptr);
    m_glyphs.clear();
    m_offsets.clear();
    m_halfSizes.clear();
}

namespace {

// A glyph's cell, and the code point it was made from (its page's CharacterMap entry, 0 when
// unknown), in one lookup; false when the glyph has no drawable cell.
bool LookUpGlyph(const XMultiTexFont& font, uint16_t glyph, XMath::XVector2f* pCell, uint16_t* pCodePoint)
{
    XGlyphRef ref;
    *pCodePoint = 0;
    if (!font.FindGlyph(glyph, &ref)) return false;
    const XMultiTexFontPage* page = font.m_FontPages[ref.uPage];
    // The map can be shorter than the glyph index. The code point then stays 0 and the glyph gets
    // no symbol offset.
    if (ref.uGlyph < page->m_CharacterMap.GetCount()) *pCodePoint = page->m_CharacterMap[ref.uGlyph];
    return font.GetDrawableCell(glyph, pCell);
}

}  // namespace

void XTextRun::LayOut(float sx, float sy, float shadowX, float shadowY)
{
    const uint32_t n = static_cast<uint32_t>(m_glyphs.size());
    // Both arrays get their size before the target is checked, so they match the glyph count even
    // when nothing can be drawn.
    m_offsets.assign(n, XMath::XVector2f{0.0f, 0.0f});
    m_halfSizes.assign(n, XMath::XVector2f{0.0f, 0.5f});
    XMultiPageSpriteSet* set = m_pSprites.get();
    if (!set || !m_pFont) return;
    const XMultiTexFont& font = *m_pFont;
    // Copy k of glyph i sits at k * n + i. With n = 3, glyph 1 has its shadows at 1, 4, 7 and 10
    // and its text sprite at 13.
    const uint32_t sprites = m_bShadowMode ? 5 * n : n;
    uint16_t* frames = set->GetFrameNumber().MakeWritable(sprites);
    XMath::XCoord3f* positions = set->GetPosition().MakeWritable(sprites);
    XMath::XVector2f* sizes = set->GetSize().MakeWritable(sprites);
    set->GetEnable().MakeWritable(0);
    if (n == 0 || !frames || !positions || !sizes) {
        // An empty line still tells the back end that its old sprites are gone.
        set->SetFirstGradientCharacter(0);
        return;
    }

    // Both colour blocks are filled again on each layout, because the text block starts at 4n and
    // moves with the text length.
    if (m_bShadowMode) {
        if (XMath::XColor4ub* colours = set->GetColor().MakeWritable(5 * n)) {
            std::fill_n(colours, 4 * n, m_ShadowColour);
            std::fill_n(colours + 4 * n, n, m_TextColour);
        }
    } else {
        // One entry colours the whole line and n entries colour it glyph by glyph, so both are
        // kept. With n = 4, the 20 entries left by shadow mode are replaced by a single text
        // colour.
        const uint32_t count = set->GetColor().GetCount();
        if (count == 0 || (count >= 2 && count != n)) ApplyTextColour();
    }

    // The line height: the first glyph's cell, or the first drawable one after it when the
    // first has none, so that one bad glyph cannot make every position infinite.
    float lineHeight = 0.0f;
    for (uint16_t g : m_glyphs) {
        XMath::XVector2f cell;
        uint16_t code;
        if (LookUpGlyph(font, g, &cell, &code)) {
            lineHeight = cell.y;
            break;
        }
    }
    const float v = (m_iAlignment & kTextVerticalMask) == kTextRaise   ? -0.5f
                    : (m_iAlignment & kTextVerticalMask) == kTextLower ? 0.5f
                                                                       : 0.0f;

    // Dividing by the scale keeps the shadow distance nearly constant once the line is scaled, and
    // the 0.01 start values stand in where a scale is 0. A shadowX of 1.2 at sx = 24 gives 0.05 +
    // 0.02 = 0.07 units.
    float dx = 0.01f, dy = 0.01f;
    if (sx != 0.0f) {
        dx = shadowX / sx + (sx > 20.0f ? 0.02f : 0.0f);
        dy = sx >= 30.0f ? 0.015f : 0.01f;
    }
    // This replaces the dy chosen from sx, which therefore counts only when sy is 0.
    if (sy != 0.0f) dy = shadowY / sy + (sy > 20.0f ? 0.019f : 0.0f) + (sy >= 30.0f ? 0.004f : 0.0f);

    float centre = 0.0f, previousHalf = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t g = m_glyphs[i];
        XMath::XVector2f cell;
        uint16_t code;
        const bool drawable = LookUpGlyph(font, g, &cell, &code);
        const float half = drawable && lineHeight > 0.0f ? cell.x / (2.0f * lineHeight) : 0.0f;
        // Half-widths of 0.375 and 0.25 give centres at 0.375 and 1.0, so the edges meet at 0.75.
        // A glyph that cannot be drawn has half 0 and takes no room.
        centre = i == 0 ? half : centre + previousHalf + half;
        previousHalf = half;
        // The symbol offset goes into the sprites only, while m_offsets keeps the plain position.
        const float r = code > kTextSymbolCodePoint ? sy / 200.0f : 0.0f;
        const XMath::XVector2f size = {half, 0.5f};
        m_offsets[i] = {centre, v};
        m_halfSizes[i] = size;
        if (m_bShadowMode) {
            const XMath::XCoord3f at[5] = {{centre + dx, v + dy + r, 0.0f},
                                           {centre - dx, v + dy + r, 0.0f},
                                           {centre + dx, v - dy + r, 0.0f},
                                           {centre - dx, v - dy + r, 0.0f},
                                           {centre, v + r, 0.0f}};
            for (uint32_t k = 0; k < 5; ++k) {
                frames[k * n + i] = g;
                positions[k * n + i] = at[k];
                sizes[k * n + i] = size;
            }
        } else {
            frames[i] = g;
            positions[i] = {centre, v + r, 0.0f};
            sizes[i] = size;
        }
    }

    const float width = centre + previousHalf;
    // Left wins if both side bits are set, and with neither the line is centred: a width of 1.25
    // shifts by -0.625. Sprites and m_offsets move together so that they keep matching.
    const float shift = (m_iAlignment & kTextAlignLeft) ? 0.0f : (m_iAlignment & kTextAlignRight) ? -width : -width / 2.0f;
    if (shift != 0.0f) {
        for (uint32_t s = 0; s < sprites; ++s) positions[s].x += shift;
        for (XMath::XVector2f& o : m_offsets) o.x += shift;
    }
    set->SetFirstGradientCharacter(m_bShadowMode ? 4 * n : 0);
}

float XTextRun::GetUnscaledWidth() const
{
    if (!m_pFont) return 0.0f;
    float width = 0.0f;
    // The width comes from the font and not from the last layout, so it is current even while a
    // rebuild is pending.
    for (uint16_t g : m_glyphs) width += m_pFont->GetGlyphWidth(g);
    return width;
}

uint32_t XTextRun::GetCharIndexAt(float x) const
{
    const uint32_t n = static_cast<uint32_t>(m_offsets.size());
    if (n == 0) return 0;
    // Measuring from the left edge makes the result independent of the alignment. For widths 0.75
    // and 0.5, x = 0.8 gives index 1, and so does x = 0.75, since an edge must lie beyond x.
    const float left = m_offsets[0].x - m_halfSizes[0].x;
    for (uint32_t i = 0; i < n; ++i)
        if (m_offsets[i].x + m_halfSizes[i].x - left > x) return i;
    return n;
}

XMath::XColor4ub* XTextRun::GetGlyphColours(uint32_t* pCount)
{
    const uint32_t n = static_cast<uint32_t>(m_glyphs.size());
    *pCount = 0;
    if (!m_pSprites) return nullptr;
    // Asking for n entries turns a single line colour into one per glyph, and LayOut keeps that
    // array while the count still equals n.
    XMath::XColor4ub* colours = m_pSprites->GetColor().MakeWritable(m_bShadowMode ? 5 * n : n);
    if (!colours) return nullptr;
    *pCount = n;
    return m_bShadowMode ? colours + 4 * n : colours;
}

XMath::XColor4ub* XTextRun::GetShadowColours(uint32_t* pCount)
{
    const uint32_t n = static_cast<uint32_t>(m_glyphs.size());
    *pCount = 0;
    if (!m_pSprites || !m_bShadowMode) return nullptr;
    XMath::XColor4ub* colours = m_pSprites->GetColor().MakeWritable(5 * n);
    if (!colours) return nullptr;
    *pCount = 4 * n;
    return colours;
}

void XTextRun::ApplyTextColour()
{
    if (!m_pSprites) return;
    // With shadows off the array goes back to one entry, which drops colours set per glyph.
    if (m_bShadowMode) {
        uint32_t count = 0;
        if (XMath::XColor4ub* colours = GetGlyphColours(&count)) std::fill_n(colours, count, m_TextColour);
    } else if (XMath::XColor4ub* colours = m_pSprites->GetColor().MakeWritable(1)) {
        colours[0] = m_TextColour;
    }
}

bool XTextRun::ApplyShadowColour()
{
    if (!m_bShadowMode) return false;
    uint32_t count = 0;
    if (XMath::XColor4ub* colours = GetShadowColours(&count)) std::fill_n(colours, count, m_ShadowColour);
    // True says only that the mode is on, even when there was no colour array to fill.
    return true;
}
