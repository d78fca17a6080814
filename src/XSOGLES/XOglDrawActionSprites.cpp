// The draw action's sprite, particle, font and screen-text handlers. Sprites become textured
// quads built on the CPU every frame in the action's scratch buffer, in 16-bit fixed point
// (positions in 1/16 units, 1/64 for multi-page text; texture coordinates in 1/256), so that a
// whole set is one draw call over small arrays; scale factors on the model-view and texture
// matrices restore the units. A set larger than the scratch buffer is drawn in several calls.
#include <algorithm>
#include <array>
#include <cmath>

#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/scene/geometry/GeometryDrawRanges.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/shading/XShader.h"

namespace {

// 256 sines over one period.
const std::array<float, 256>& SineTable()
{
    static const std::array<float, 256> s_table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(std::sin(i * 6.283185307179586 / 256.0));
        return t;
    }();
    return s_table;
}

// The table index of an angle: (int)(angle x 256 / 2 pi) & 255, without converting a value
// outside int's range (the remainder by 256 keeps the low byte of the whole part; a value that
// is not finite takes index 0).
uint32_t SineIndex(float angle)
{
    const float t = angle * 40.743664f;
    if (!std::isfinite(t)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(std::fmod(t, 256.0f))) & 255u;
}

// Truncation toward zero into 16 bits, saturating instead of wrapping; NaN gives 0.
int16_t Fixed(float v, float scale)
{
    const float t = v * scale;
    const float clamped = t < -32768.0f ? -32768.0f : t > 32767.0f ? 32767.0f : t;  // NaN stays NaN
    return t == t ? static_cast<int16_t>(clamped) : 0;
}

uint8_t ColourByte(float c)
{
    const float t = c * 255.0f;
    if (!(t > 0.0f)) return 0;
    return t >= 255.0f ? 255 : static_cast<uint8_t>(t);
}

// One sprite as the set gives it.
struct Sprite {
    float centre[3];
    float half[2];
    float rotation;
    bool rotated;
    XMath::XCoord2f origin;  // texture coordinates of the frame
    XMath::XVector2f extent;
    XMath::XColor4ub top;     // vertex colours: the top edge (vertices 2, 4, 5) ...
    XMath::XColor4ub bottom;  // ... and the bottom edge (vertices 0, 1, 3)
};

// The four corners (-, -), (+, -), (-, +), (+, +), and the corner of each of the six vertices.
constexpr int kCornerX[4] = {-1, 1, -1, 1};
constexpr int kCornerY[4] = {-1, -1, 1, 1};
constexpr int kVertexCorner[6] = {0, 1, 2, 1, 3, 2};
constexpr bool kTopCorner[4] = {false, false, true, true};

// A sprite's corners in fixed point: positions (the rotated offset (dx cos + dy sin,
// -dx sin + dy cos) from the centre, in the plane of the two axes when the set has them) and
// texture coordinates (origin, origin + extent).
struct FixedQuad {
    int16_t position[4][3];
    int16_t texCoord[4][2];
};

void MakeFixedQuad(const Sprite& s, const float* pAxisX, const float* pAxisY, float scale, FixedQuad* pOut)
{
    float sine = 0.0f, cosine = 1.0f;
    if (s.rotated) {
        const uint32_t index = SineIndex(s.rotation);
        sine = SineTable()[index];
        cosine = SineTable()[(index + 64) & 255u];
    }
    float ox[4], oy[4];
    for (int c = 0; c < 4; ++c) {
        const float dx = static_cast<float>(kCornerX[c]) * s.half[0], dy = static_cast<float>(kCornerY[c]) * s.half[1];
        ox[c] = dx * cosine + dy * sine;
        oy[c] = -dx * sine + dy * cosine;
    }
    if (pAxisX) {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 3; ++k)
                pOut->position[c][k] = Fixed(s.centre[k] + ox[c] * pAxisX[k] + oy[c] * pAxisY[k], scale);
    } else {
        const int16_t z = Fixed(s.centre[2], scale);
        for (int c = 0; c < 4; ++c) {
            pOut->position[c][0] = Fixed(s.centre[0] + ox[c], scale);
            pOut->position[c][1] = Fixed(s.centre[1] + oy[c], scale);
            pOut->position[c][2] = z;
        }
    }
    const int16_t s0 = Fixed(s.origin.x, 256.0f), s1 = Fixed(s.origin.x + s.extent.x, 256.0f);
    const int16_t t0 = Fixed(s.origin.y, 256.0f), t1 = Fixed(s.origin.y + s.extent.y, 256.0f);
    for (int c = 0; c < 4; ++c) {
        pOut->texCoord[c][0] = kCornerX[c] > 0 ? s1 : s0;
        pOut->texCoord[c][1] = kCornerY[c] > 0 ? t1 : t0;
    }
}

enum class ColourUse { kWhite, kConstant, kArray };

// Steps shared by every set's draw: arrays, units on the matrices, the draw, and the state put
// back. `stride` 0 for separate arrays.
void DrawQuads(XOglDrawAction* pAction, uint32_t sprites, ColourUse colours, XMath::XColor4ub constant,
               const void* pPositions, const void* pTexCoords, const void* pColours, int32_t stride, float positionScale)
{
    XglESState* state = g_pGLState;
    if (!state) return;
    state->wanted.clientArrays[kXglNormalArray] = 0;
    XglES::EnableTexCoordArray();
    state->wanted.clientArrays[kXglVertexArray] = 1;
    const float c[4] = {constant.r / 255.0f, constant.g / 255.0f, constant.b / 255.0f, constant.a / 255.0f};
    for (int k = 0; k < 4; ++k) state->colour[k] = colours == ColourUse::kConstant ? c[k] : 1.0f;
    state->wanted.clientArrays[kXglColorArray] = colours == ColourUse::kArray ? 1 : 0;
    if (colours == ColourUse::kArray) g_gl.ColorPointer(4, xgl::UNSIGNED_BYTE, stride, pColours);
    g_gl.TexCoordPointer(2, xgl::SHORT, stride, pTexCoords);
    g_gl.VertexPointer(4, xgl::SHORT, stride, pPositions);
    int32_t mode = static_cast<int32_t>(xgl::MODELVIEW);
    g_gl.GetIntegerv(xgl::MATRIX_MODE, &mode);
    g_gl.MatrixMode(xgl::TEXTURE);
    g_gl.PushMatrix();
    g_gl.Scalef(1.0f / 256, 1.0f / 256, 1.0f / 256);
    g_gl.MatrixMode(xgl::MODELVIEW);
    g_gl.PushMatrix();
    g_gl.Scalef(positionScale, positionScale, positionScale);
    XglES::Flush();
    g_gl.DrawArrays(xgl::TRIANGLES, 0, static_cast<int32_t>(6 * sprites));
    g_gl.MatrixMode(xgl::TEXTURE);
    g_gl.PopMatrix();
    g_gl.MatrixMode(xgl::MODELVIEW);
    g_gl.PopMatrix();
    g_gl.MatrixMode(static_cast<uint32_t>(mode));
    state->wanted.clientArrays[kXglVertexArray] = 0;
    XglES::DisableTexCoordArray();
    for (float& k : state->colour) k = 1.0f;
    pAction->AddPrimitives(static_cast<int32_t>(2 * sprites));
}

// Sprites per draw call: what the scratch buffer holds.
uint32_t ChunkCapacity(const XOglDrawAction* pAction)
{
    return pAction->GetScratchBuffer() ? pAction->GetScratchSize() / XOglDrawAction::kScratchBytesPerSprite : 0;
}

// Separate arrays (sprite, billboard, plane-aligned and particle sets): positions x, y, z, 1 in
// 1/16 units, texture coordinates, and colours only when the set has one per sprite.
// get(i, &sprite) gives sprite i, false to leave it out.
template <class GetSprite>
void DrawSeparate(XOglDrawAction* pAction, uint32_t count, ColourUse colours, XMath::XColor4ub constant,
                  const float* pAxisX, const float* pAxisY, GetSprite get)
{
    const uint32_t capacity = ChunkCapacity(pAction);
    if (capacity == 0) return;
    uint8_t* scratch = pAction->GetScratchBuffer();
    auto* positions = reinterpret_cast<int16_t*>(scratch);
    auto* texCoords = reinterpret_cast<int16_t*>(scratch + capacity * 48);
    uint8_t* vertexColours = scratch + capacity * 72;
    uint32_t built = 0;
    auto flush = [&] {
        if (built) DrawQuads(pAction, built, colours, constant, positions, texCoords, vertexColours, 0, 1.0f / 16);
        built = 0;
    };
    for (uint32_t i = 0; i < count; ++i) {
        Sprite s;
        if (!get(i, &s)) continue;
        FixedQuad quad;
        MakeFixedQuad(s, pAxisX, pAxisY, 16.0f, &quad);
        for (int v = 0; v < 6; ++v) {
            const int corner = kVertexCorner[v];
            int16_t* p = positions + (built * 6 + v) * 4;
            p[0] = quad.position[corner][0], p[1] = quad.position[corner][1], p[2] = quad.position[corner][2];
            p[3] = 1;
            int16_t* t = texCoords + (built * 6 + v) * 2;
            t[0] = quad.texCoord[corner][0], t[1] = quad.texCoord[corner][1];
            if (colours == ColourUse::kArray) {
                const XMath::XColor4ub& c = kTopCorner[corner] ? s.top : s.bottom;
                uint8_t* out = vertexColours + (built * 6 + v) * 4;
                out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            }
        }
        if (++built == capacity) flush();
    }
    flush();
}

// The frame's place in the current font; false for a frame the font does not have.
bool FontFrame(const XMFArray<XMath::XCoord2f>& coords, const XMFArray<XMath::XVector2f>& sizes, uint32_t frame,
               Sprite* pSprite)
{
    if (frame >= coords.GetCount() || frame >= sizes.GetCount()) return false;
    pSprite->origin = coords[frame];
    pSprite->extent = sizes[frame];
    return true;
}

constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};

// The eye-space centre of a billboard: the point by the saved model-view matrix.
void ToEye(const float m[16], float centre[3])
{
    const float x = centre[0], y = centre[1], z = centre[2];
    for (int k = 0; k < 3; ++k) centre[k] = x * m[k] + y * m[4 + k] + z * m[8 + k] + m[12 + k];
}

enum class SpriteKind { kPlain, kBillboard, kPlaneAligned };

HRESULT DrawSpriteSet(XOglDrawAction* pAction, XSpriteSet* pSet, SpriteKind kind)
{
    const uint32_t frames = pSet->GetFrameNumber().GetCount();
    if (frames == 0) return S_OK;
    const uint32_t sizes = pSet->GetSize().GetCount(), colourCount = pSet->GetColor().GetCount();
    const uint32_t enables = pSet->GetEnable().GetCount();
    // A single Size or Color serves every sprite; only longer ones are per sprite.
    const XSpriteDrawRange range =
        SpriteDrawRange(frames, pSet->GetPosition().GetCount(), enables ? enables : frames,
                        pSet->GetRotation().GetCount(), sizes > 1 ? sizes : 0, colourCount > 1 ? colourCount : 0);
    XTexFont* font = pAction->GetFont();
    if (!font) return S_OK;  // no frames to draw from
    const ColourUse colours = colourCount == 0 ? ColourUse::kWhite
                              : colourCount == 1 ? ColourUse::kConstant
                                                 : ColourUse::kArray;
    const XMath::XColor4ub constant = colourCount == 1 ? pSet->GetColor()[0] : kWhite;
    float saved[16];
    if (kind == SpriteKind::kBillboard) {
        g_gl.GetFloatv(xgl::MODELVIEW_MATRIX, saved);
        g_gl.LoadIdentity();
    }
    const float* axisX = nullptr;
    const float* axisY = nullptr;
    if (kind == SpriteKind::kPlaneAligned) {
        auto* plane = static_cast<XPlaneAlignedSpriteSet*>(pSet);
        axisX = &plane->GetPlaneXAxis().x;
        axisY = &plane->GetPlaneYAxis().x;
    }
    DrawSeparate(pAction, range.uSpriteCount, colours, constant, axisX, axisY, [&](uint32_t i, Sprite* s) {
        if (enables && pSet->GetEnable()[i] == 0) return false;
        if (!FontFrame(font->m_CharCoords, font->m_CharSizes, pSet->GetFrameNumber()[i], s)) return false;
        const XMath::XCoord3f& p = pSet->GetPosition()[i];
        s->centre[0] = p.x, s->centre[1] = p.y, s->centre[2] = p.z;
        if (kind == SpriteKind::kBillboard) ToEye(saved, s->centre);
        const XMath::XVector2f size = sizes > 1 ? pSet->GetSize()[i] : sizes == 1 ? pSet->GetSize()[0] : XMath::XVector2f{1, 1};
        s->half[0] = size.x, s->half[1] = size.y;
        s->rotated = range.bRotation;
        s->rotation = range.bRotation ? pSet->GetRotation()[i] : 0.0f;
        s->top = s->bottom = colours == ColourUse::kArray ? pSet->GetColor()[i] : constant;
        return true;
    });
    if (kind == SpriteKind::kBillboard) g_gl.LoadMatrixf(saved);
    return S_OK;
}

}  // namespace

HRESULT XOglDrawAction::SpriteSetHandler(XActionBase* pAction, XContainer* pNode)
{
    return DrawSpriteSet(Self(pAction), static_cast<XSpriteSet*>(pNode), SpriteKind::kPlain);
}

HRESULT XOglDrawAction::BillboardSpriteSetHandler(XActionBase* pAction, XContainer* pNode)
{
    return DrawSpriteSet(Self(pAction), static_cast<XSpriteSet*>(pNode), SpriteKind::kBillboard);
}

HRESULT XOglDrawAction::PlaneAlignedSpriteSetHandler(XActionBase* pAction, XContainer* pNode)
{
    return DrawSpriteSet(Self(pAction), static_cast<XSpriteSet*>(pNode), SpriteKind::kPlaneAligned);
}

// Billboards of one square each; colours from Color and Alpha (a per-particle array needs two
// or more elements, else the first element, if any, is the colour of all).
HRESULT XOglDrawAction::ParticleSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* set = static_cast<XParticleSet*>(pNode);
    uint32_t count = set->GetPositionSize().GetCount();
    if (count == 0) return S_OK;
    XTexFont* font = self->GetFont();
    if (!font) return S_OK;
    const uint32_t colourCount = set->GetColor().GetCount(), alphaCount = set->GetAlpha().GetCount();
    const uint32_t frameCount = set->GetFrame().GetCount(), rotationCount = set->GetRotation().GetCount();
    for (uint32_t n : {colourCount > 1 ? colourCount : count, alphaCount > 1 ? alphaCount : count,
                       frameCount ? frameCount : count, rotationCount ? rotationCount : count})
        count = std::min(count, n);
    ColourUse colours = ColourUse::kArray;
    XMath::XColor4ub constant = kWhite;
    if (colourCount < 2 && alphaCount < 2) {
        colours = colourCount + alphaCount ? ColourUse::kConstant : ColourUse::kWhite;
        if (colourCount == 1) {
            const XMath::XColor4f& c = set->GetColor()[0];
            constant = {ColourByte(c.r), ColourByte(c.g), ColourByte(c.b), ColourByte(c.a)};
        } else if (alphaCount == 1) {
            constant.a = ColourByte(set->GetAlpha()[0]);
        }
    }
    float saved[16];
    g_gl.GetFloatv(xgl::MODELVIEW_MATRIX, saved);
    g_gl.LoadIdentity();
    DrawSeparate(self, count, colours, constant, nullptr, nullptr, [&](uint32_t i, Sprite* s) {
        uint32_t frame = 0;
        if (frameCount) {
            const float f = set->GetFrame()[i];
            if (!(f > -1.0f && f < 4294967296.0f)) return false;
            frame = static_cast<uint32_t>(f);
        }
        if (!FontFrame(font->m_CharCoords, font->m_CharSizes, frame, s)) return false;
        const XMath::XCoord4f& p = set->GetPositionSize()[i];
        s->centre[0] = p.x, s->centre[1] = p.y, s->centre[2] = p.z;
        ToEye(saved, s->centre);
        s->half[0] = s->half[1] = p.w;
        s->rotated = rotationCount != 0;
        s->rotation = rotationCount ? set->GetRotation()[i] : 0.0f;
        XMath::XColor4ub c = kWhite;
        if (colourCount > 1) {
            const XMath::XColor4f& f = set->GetColor()[i];
            c = {ColourByte(f.r), ColourByte(f.g), ColourByte(f.b), ColourByte(f.a)};
        }
        if (alphaCount > 1) c.a = ColourByte(set->GetAlpha()[i]);
        s->top = s->bottom = c;
        return true;
    });
    g_gl.LoadMatrixf(saved);
    return S_OK;
}

// Multi-page text

namespace {

// One interleaved vertex: position x, y, z, 1 in 1/64 units, colour, texture coordinate.
struct PageVertex {
    int16_t position[4];
    uint8_t colour[4];
    int16_t texCoord[2];
};
static_assert(sizeof(PageVertex) == 16);

}  // namespace

// One draw per font page that holds sprites, each page's texture bound by running the font's
// handler again for the next page. Only under a multi-texture font.
HRESULT XOglDrawAction::MultiPageSpriteSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* set = static_cast<XMultiPageSpriteSet*>(pNode);
    const uint32_t frames = set->GetFrameNumber().GetCount();
    XMultiTexFont* font = self->m_pMultiTexFont;
    if (frames == 0 || !font) return S_OK;
    const uint32_t sizes = set->GetSize().GetCount(), colourCount = set->GetColor().GetCount();
    const uint32_t enables = set->GetEnable().GetCount();
    const XSpriteDrawRange range =
        SpriteDrawRange(frames, set->GetPosition().GetCount(), enables ? enables : frames,
                        set->GetRotation().GetCount(), sizes > 1 ? sizes : 0, colourCount > 1 ? colourCount : 0);
    const uint32_t capacity = ChunkCapacity(self);
    if (capacity == 0) return S_OK;
    auto* vertices = reinterpret_cast<PageVertex*>(self->GetScratchBuffer());
    const XMath::XColor4ub single = colourCount == 1 ? set->GetColor()[0] : kWhite;
    const bool gradient = (set->GetGradientSettings() & kGradientBoth) != 0;
    const uint32_t pages = font->m_FontPages.GetCount();
    for (uint32_t p = 0; p < pages; ++p) {
        const XMultiTexFontPage* page = font->m_FontPages[p];
        uint32_t built = 0;
        bool perVertex = colourCount > 1;
        auto flush = [&] {
            if (built)
                DrawQuads(self, built, perVertex ? ColourUse::kArray : ColourUse::kConstant, single, vertices[0].position,
                          vertices[0].texCoord, vertices[0].colour, sizeof(PageVertex), 1.0f / 64);
            built = 0;
            perVertex = colourCount > 1;
        };
        for (uint32_t i = 0; page && i < range.uSpriteCount; ++i) {
            const uint16_t id = set->GetFrameNumber()[i];
            if (XMultiPageSpriteSet::PageOfFrame(id) != p || (enables && set->GetEnable()[i] == 0)) continue;
            Sprite s;
            if (!FontFrame(page->m_CharCoords, page->m_CharSizes, XMultiPageSpriteSet::FrameInPage(id), &s)) continue;
            const XMath::XCoord3f& position = set->GetPosition()[i];
            s.centre[0] = position.x, s.centre[1] = position.y, s.centre[2] = position.z;
            const XMath::XVector2f size = sizes > 1 ? set->GetSize()[i] : sizes == 1 ? set->GetSize()[0] : XMath::XVector2f{1, 1};
            s.half[0] = size.x, s.half[1] = size.y;
            s.rotated = range.bRotation;
            s.rotation = range.bRotation ? set->GetRotation()[i] : 0.0f;
            set->GetEdgeColors(i, colourCount > 1 ? set->GetColor()[i] : single, &s.top, &s.bottom);
            if (gradient && i >= set->GetFirstGradientCharacter()) perVertex = true;
            FixedQuad quad;
            MakeFixedQuad(s, nullptr, nullptr, 64.0f, &quad);
            for (int v = 0; v < 6; ++v) {
                const int corner = kVertexCorner[v];
                PageVertex& out = vertices[built * 6 + v];
                out.position[0] = quad.position[corner][0], out.position[1] = quad.position[corner][1];
                out.position[2] = quad.position[corner][2], out.position[3] = 1;
                const XMath::XColor4ub& c = kTopCorner[corner] ? s.top : s.bottom;
                out.colour[0] = c.r, out.colour[1] = c.g, out.colour[2] = c.b, out.colour[3] = c.a;
                out.texCoord[0] = quad.texCoord[corner][0], out.texCoord[1] = quad.texCoord[corner][1];
            }
            if (++built == capacity) flush();
        }
        flush();
        self->m_uCurrentFontPage = static_cast<uint8_t>(p + 1);
        if (p + 1 < pages) self->Traverse(font);
    }
    self->m_uCurrentFontPage = 0;
    return S_OK;
}

// Fonts

// The base font handler, with the texture font as the one font sprite sets read.
HRESULT XOglDrawAction::TexFontHandler(XActionBase* pAction, XContainer* pNode)
{
    Self(pAction)->m_pMultiTexFont = nullptr;
    return XDrawActionBase::FontHandler(pAction, pNode);
}

HRESULT XOglDrawAction::MultiTexFontHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* font = static_cast<XMultiTexFont*>(pNode);
    self->SetFont(nullptr);
    self->m_pMultiTexFont = font;
    XStateManager* manager = self->GetManager();
    if (!manager) return S_OK;
    manager->ApplyAttributes(font->m_Attributes.GetData(), font->m_Attributes.GetCount());
    const uint32_t index = self->m_uCurrentFontPage;
    XMultiTexFontPage* page = index < font->m_FontPages.GetCount() ? font->m_FontPages[index] : nullptr;
    if (page && page->GetTexture())
        manager->ApplyTextureStage(0, page->GetTexture());
    else
        manager->ApplyState(0);
    return S_OK;
}

// Pixel space for the text drawn after it: origin top left, y down, turned with the screen.
HRESULT XOglDrawAction::ScreenTextHandler(XActionBase*, XContainer*)
{
    int32_t viewport[4] = {0, 0, 0, 0};
    g_gl.GetIntegerv(xgl::VIEWPORT, viewport);
    g_gl.MatrixMode(xgl::PROJECTION);
    g_gl.PushMatrix();
    g_gl.LoadIdentity();
    g_gl.Rotatef(g_fScreenRotation, 0.0f, 0.0f, 1.0f);
    g_gl.Orthof(0.0f, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]), 0.0f, -1.0f, 1.0f);
    g_gl.MatrixMode(xgl::MODELVIEW);
    g_gl.PushMatrix();
    g_gl.LoadIdentity();
    g_gl.Rotatef(g_fScreenRotation, 0.0f, 0.0f, 1.0f);
    g_gl.MatrixMode(xgl::PROJECTION);
    g_gl.PopMatrix();
    g_gl.MatrixMode(xgl::MODELVIEW);
    g_gl.PopMatrix();
    return S_OK;
}
