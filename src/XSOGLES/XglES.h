// The GL state cache. The draw action's handlers do not switch client arrays, texture enables
// or texture units themselves: they write what the next draw needs into the wanted block of
// the current context's record, and XglES::Flush, called right before every draw call, sends
// only what differs from the current block (what GL has). Other capabilities are switched
// directly with XglES::Enable and XglES::Disable.
#pragma once
#include <cstdint>
#include <cstring>

#include "src/XSOGLES/XglApi.h"

// Slots of the client-array flags: slot i stands for GL enum 0x8074 + i.
enum XglClientArray : uint8_t {
    kXglVertexArray = 0,
    kXglNormalArray = 1,
    kXglColorArray = 2,
    kXglIndexArray = 3,
    kXglTexCoordArray = 4,
    kXglClientArrayCount = 5,
};

// Capability indices of XglES::Enable and XglES::Disable (XglES::GetGLenum maps them).
enum XglCapability : uint8_t {
    kXglAlphaTest = 0,
    kXglBlend = 1,
    kXglColorLogicOp = 2,
    kXglClipPlane0 = 3,  // 3-6: clip planes 0-3
    kXglColorMaterial = 7,
    kXglCullFace = 8,
    kXglDepthTest = 9,
    kXglDither = 10,
    kXglFog = 11,
    kXglLight0 = 12,  // 12-15: lights 0-3
    kXglLighting = 16,
    kXglLineSmooth = 17,
    kXglMultisample = 18,
    kXglNormalize = 19,
    kXglPointSmooth = 20,
    kXglPointSprite = 21,
    kXglPolygonOffsetFill = 22,
    kXglRescaleNormal = 23,
    kXglSampleAlphaToCoverage = 24,
    kXglSampleAlphaToOne = 25,
    kXglScissorTest = 26,
    kXglStencilTest = 27,
    kXglTexture2D = 28,
    kXglCapabilityCount = 29,
};

constexpr uint32_t kXglMaxTextureUnits = 8;

// Bits of a texture unit's byte.
constexpr uint8_t kXglUnitTexture2D = 0x02;    // GL_TEXTURE_2D enabled (low nibble)
constexpr uint8_t kXglUnitEnableMask = 0x0F;   // the unit's texture enables
constexpr uint8_t kXglUnitTexCoordArray = 0x10;  // texture-coordinate array enabled

// What GL has, or what the next draw needs.
struct XglESBlock {
    uint8_t clientArrays[kXglClientArrayCount];  // 0 or 1; texture-coordinate arrays go through the units
    uint8_t units[kXglMaxTextureUnits];
};

// One render context's record.
struct XglESState {
    XglESBlock current;
    XglESBlock wanted;
    float colour[4];  // sent with glColor4f at every flush
    // Bits 0-3 active unit, 4-7 client-active unit, 8-11 units available, 12-15 units in use
    // by the next draw.
    uint16_t unitWord;
    // The render context the record stands for, a number no record had before (never 0). GL
    // names kept outside the scene objects (the landscape's chunks, the screen copy) hold the
    // number of the context that made them: under another context they name nothing of theirs.
    uint32_t context;

    uint32_t ActiveUnit() const { return unitWord & 0xFu; }
    uint32_t ClientActiveUnit() const { return (unitWord >> 4) & 0xFu; }
    uint32_t UnitsAvailable() const { return (unitWord >> 8) & 0xFu; }
    uint32_t UnitsInUse() const { return (unitWord >> 12) & 0xFu; }
    void SetUnitField(uint32_t shift, uint32_t n)
    {
        unitWord = static_cast<uint16_t>((unitWord & ~(0xFu << shift)) | ((n & 0xFu) << shift));
    }
    // Whether the wanted arrays and unit enables are all what GL has, with unit 0 active for
    // server and client: then a flush sends the colour alone.
    bool WantedIsCurrent() const
    {
        if ((unitWord & 0xFFu) != 0) return false;
        if (std::memcmp(wanted.clientArrays, current.clientArrays, sizeof current.clientArrays) != 0) return false;
        constexpr uint8_t kSent = kXglUnitEnableMask | kXglUnitTexCoordArray;
        for (uint32_t i = 0, n = UnitsAvailable(); i < n; ++i)
            if ((wanted.units[i] ^ current.units[i]) & kSent) return false;
        return true;
    }
    // A quicker test that implies WantedIsCurrent: both blocks alike byte for byte (a block
    // that differs only where WantedIsCurrent does not look fails it, and the full test decides).
    bool BlocksAlike() const
    {
        return (unitWord & 0xFFu) == 0 && std::memcmp(&wanted, &current, sizeof current) == 0;
    }
};

// The record of the render context made current; null when none is. Every XglES operation
// that needs a record does nothing without one.
extern XglESState* g_pGLState;

namespace XglES {

// The GL enable enums of the capability indices, in index order.
inline constexpr uint32_t kCapabilities[kXglCapabilityCount] = {
    xgl::ALPHA_TEST,          xgl::BLEND,          xgl::COLOR_LOGIC_OP,
    xgl::CLIP_PLANE0,         xgl::CLIP_PLANE0 + 1, xgl::CLIP_PLANE0 + 2,
    xgl::CLIP_PLANE0 + 3,     xgl::COLOR_MATERIAL, xgl::CULL_FACE,
    xgl::DEPTH_TEST,          xgl::DITHER,         xgl::FOG,
    xgl::LIGHT0,              xgl::LIGHT0 + 1,     xgl::LIGHT0 + 2,
    xgl::LIGHT0 + 3,          xgl::LIGHTING,       xgl::LINE_SMOOTH,
    xgl::MULTISAMPLE,         xgl::NORMALIZE,      xgl::POINT_SMOOTH,
    xgl::POINT_SPRITE_OES,    xgl::POLYGON_OFFSET_FILL, xgl::RESCALE_NORMAL,
    xgl::SAMPLE_ALPHA_TO_COVERAGE, xgl::SAMPLE_ALPHA_TO_ONE, xgl::SCISSOR_TEST,
    xgl::STENCIL_TEST,        xgl::TEXTURE_2D,
};

// The GL enable enum of a capability index; 0 for an index outside the table.
inline uint32_t GetGLenum(uint32_t index) { return index < kXglCapabilityCount ? kCapabilities[index] : 0; }

// Presets a record for a render context that starts: no client arrays, no texture units
// enabled in either block, colour (1, 1, 1, 1), active, client-active and in-use units 0, and
// a new context number; the available count stays.
void ResetState(XglESState* pState);
// The number of the current record's context; 0 when no record is current.
inline uint32_t CurrentContext() { return g_pGLState ? g_pGLState->context : 0; }
// Called once when the renderer starts: one texture unit is available from then on.
void ReadCapabilities();

// glEnable / glDisable of the capability, always sent (an unknown index sends nothing).
// Inline: the attribute handlers send one for nearly every attribute.
inline void Enable(uint32_t index)
{
    if (index < kXglCapabilityCount) g_gl.Enable(kCapabilities[index]);
}
inline void Disable(uint32_t index)
{
    if (index < kXglCapabilityCount) g_gl.Disable(kCapabilities[index]);
}

// Switch the server or client active unit when n differs from it (units from 8 on do not exist).
void ActiveTexture(uint32_t n);
void ClientActiveTexture(uint32_t n);

// The active unit's wanted texture enable: only GL_TEXTURE_2D is taken, other targets are ignored.
void EnableTexture(uint32_t target);
void DisableTexture();
// The client-active unit's wanted texture-coordinate array.
void EnableTexCoordArray();
void DisableTexCoordArray();
// The parts of the operations below that send GL calls; they run only when there is
// something to send.
void DisableTexCoordArraysOn();
void SendTextureUnit(uint32_t n);
void FlushChanges();

// Every shape and every draw runs the next four, and nearly always with nothing to send but
// the colour: they are inline for that case.

// Turns every enabled texture-coordinate array off at once. The test looks at all eight
// units in one word: a unit past the available ones never has its array on, and if it had,
// the call below would look only at the available ones and send nothing more.
inline void DisableAllTexCoordArrays()
{
    static_assert(kXglMaxTextureUnits == sizeof(uint64_t));
    constexpr uint64_t kEveryUnitsArray = 0x0101010101010101ull * kXglUnitTexCoordArray;
    if (!g_pGLState) return;
    uint64_t units;
    std::memcpy(&units, g_pGLState->current.units, sizeof units);
    if ((units & kEveryUnitsArray) != 0 || g_pGLState->ClientActiveUnit() != 0) DisableTexCoordArraysOn();
}

// The number of units the next draw uses (at most 8).
inline void SetTextureUnitsInUse(uint32_t n)
{
    if (g_pGLState) g_pGLState->SetUnitField(12, n < kXglMaxTextureUnits ? n : kXglMaxTextureUnits);
}

// Sends unit n's texture enable when it changed; the caller has made unit n active.
inline void FlushTextureUnit(uint32_t n)
{
    if (g_pGLState && n < kXglMaxTextureUnits &&
        ((g_pGLState->current.units[n] ^ g_pGLState->wanted.units[n]) & kXglUnitEnableMask) != 0)
        SendTextureUnit(n);
}

// Sends all wanted state; called right before every draw call.
inline void Flush()
{
    XglESState* s = g_pGLState;
    if (!s) return;
    // Units not in use have their wanted enables cleared, and the full comparison made, out
    // of line.
    if (s->UnitsInUse() >= s->UnitsAvailable() && s->BlocksAlike())
        g_gl.Color4f(s->colour[0], s->colour[1], s->colour[2], s->colour[3]);
    else
        FlushChanges();
}

void ResetTextureMatrix();
// The wanted state of a draw outside the draw action from a vertex and a texture-coordinate
// array over one 2-D texture on unit 0, in white.
void WantOneTexturedUnit();

}  // namespace XglES
