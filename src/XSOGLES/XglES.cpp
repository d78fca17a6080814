/*
 * Keeps a shadow of the GL texture-unit and client-array state so that unchanged state is not sent
 * again. The enable and disable functions only edit the wanted block; FlushChanges sends the
 * differences and updates the current block, so it must run before a draw. Selecting a unit is the
 * exception and goes to GL at once. Everything works on the state g_pGLState points to.
 */
#include "src/XSOGLES/XglES.h"

#include <atomic>

#include "src/XSOGLES/XglApi.h"

XglESState* g_pGLState = nullptr;

namespace {

// The context numbers handed out so far.
std::atomic<uint32_t> s_uContexts{0};

// Bit positions of the fields in unitWord, four bits apart.
constexpr uint32_t kActiveShift = 0;
constexpr uint32_t kClientActiveShift = 4;
constexpr uint32_t kAvailableShift = 8;

uint32_t ClientArrayEnum(uint32_t slot) { return xgl::VERTEX_ARRAY + slot; }

void SendClientState(uint32_t array, bool enable)
{
    if (enable)
        g_gl.EnableClientState(array);
    else
        g_gl.DisableClientState(array);
}

}  // namespace

namespace XglES {


// Forgets what was sent, so it suits a context whose GL state is at its defaults.
void ResetState(XglESState* pState)
{
    pState->current = XglESBlock{};
    pState->wanted = XglESBlock{};
    for (float& c : pState->colour) c = 1.0f;
    // Keeps only the available-units field: 0x0211 becomes 0x0200, selecting unit 0 on both sides.
    pState->unitWord &= 0x0F00u;
    // The first state gets number 1.
    pState->context = ++s_uContexts;
}

void ReadCapabilities()
{
    if (g_pGLState) g_pGLState->SetUnitField(kAvailableShift, 1);
}

void ActiveTexture(uint32_t n)
{
    // Out-of-range units are ignored, and the selected one costs no GL call.
    if (!g_pGLState || n >= kXglMaxTextureUnits || n == g_pGLState->ActiveUnit()) return;
    g_pGLState->SetUnitField(kActiveShift, n);
    g_gl.ActiveTexture(xgl::TEXTURE0 + n);
}

void ClientActiveTexture(uint32_t n)
{
    if (!g_pGLState || n >= kXglMaxTextureUnits || n == g_pGLState->ClientActiveUnit()) return;
    g_pGLState->SetUnitField(kClientActiveShift, n);
    g_gl.ClientActiveTexture(xgl::TEXTURE0 + n);
}

void EnableTexture(uint32_t target)
{
    if (!g_pGLState || target != xgl::TEXTURE_2D) return;
    uint8_t& unit = g_pGLState->wanted.units[g_pGLState->ActiveUnit()];
    unit = static_cast<uint8_t>((unit & ~kXglUnitEnableMask) | kXglUnitTexture2D);
}

void DisableTexture()
{
    if (!g_pGLState) return;
    g_pGLState->wanted.units[g_pGLState->ActiveUnit()] &= static_cast<uint8_t>(~kXglUnitEnableMask);
}

void EnableTexCoordArray()
{
    if (g_pGLState) g_pGLState->wanted.units[g_pGLState->ClientActiveUnit()] |= kXglUnitTexCoordArray;
}

void DisableTexCoordArray()
{
    if (g_pGLState) g_pGLState->wanted.units[g_pGLState->ClientActiveUnit()] &= static_cast<uint8_t>(~kXglUnitTexCoordArray);
}

// Acts at once instead of waiting for a flush. Both blocks are cleared, so the next flush neither
// repeats the disable nor turns the array back on. g_pGLState must be set.
void DisableTexCoordArraysOn()
{
    XglESState& s = *g_pGLState;
    for (uint32_t i = 0; i < s.UnitsAvailable(); ++i) {
        if (!(s.current.units[i] & kXglUnitTexCoordArray)) continue;
        s.current.units[i] &= static_cast<uint8_t>(~kXglUnitTexCoordArray);
        s.wanted.units[i] &= static_cast<uint8_t>(~kXglUnitTexCoordArray);
        ClientActiveTexture(i);
        g_gl.DisableClientState(xgl::TEXTURE_COORD_ARRAY);
    }
    ClientActiveTexture(0);
}

// Unit n must already be the active one, because GL applies the enable to the active unit.
void SendTextureUnit(uint32_t n)
{
    uint8_t& current = g_pGLState->current.units[n];
    const uint8_t wanted = g_pGLState->wanted.units[n];
    if (wanted & kXglUnitTexture2D) {
        if (!(current & kXglUnitTexture2D)) g_gl.Enable(xgl::TEXTURE_2D);
    } else if (current & kXglUnitTexture2D) {
        g_gl.Disable(xgl::TEXTURE_2D);
    }
    current = static_cast<uint8_t>((current & ~kXglUnitEnableMask) | (wanted & kXglUnitEnableMask));
}

void FlushChanges()
{
    XglESState& s = *g_pGLState;
    const uint32_t available = s.UnitsAvailable(), inUse = s.UnitsInUse();
    // Units past those in use are switched off: with 2 available and 1 in use, unit 1 loses its
    // texture and coordinate array.
    for (uint32_t i = inUse; i < available; ++i)
        s.wanted.units[i] &= static_cast<uint8_t>(~(kXglUnitEnableMask | kXglUnitTexCoordArray));
    if (s.WantedIsCurrent()) {
        // The colour is not part of the comparison, so it is sent on both paths.
        g_gl.Color4f(s.colour[0], s.colour[1], s.colour[2], s.colour[3]);
        return;
    }
    for (uint32_t i = 0; i < available; ++i) {
        ActiveTexture(i);
        FlushTextureUnit(i);
    }
    ActiveTexture(0);
    g_gl.Color4f(s.colour[0], s.colour[1], s.colour[2], s.colour[3]);
    for (uint32_t slot = 0; slot < kXglClientArrayCount; ++slot) {
        if (s.wanted.clientArrays[slot] == s.current.clientArrays[slot]) continue;
        s.current.clientArrays[slot] = s.wanted.clientArrays[slot];
        SendClientState(ClientArrayEnum(slot), s.current.clientArrays[slot] != 0);
    }
    for (uint32_t i = 0; i < available; ++i) {
        // The coordinate array's enable applies to the selected client unit, so selection comes
        // first.
        ClientActiveTexture(i);
        uint8_t wantedBit = s.wanted.units[i] & kXglUnitTexCoordArray;
        if ((s.current.units[i] & kXglUnitTexCoordArray) == wantedBit) continue;
        s.current.units[i] = static_cast<uint8_t>((s.current.units[i] & ~kXglUnitTexCoordArray) | wantedBit);
        SendClientState(xgl::TEXTURE_COORD_ARRAY, wantedBit != 0);
    }
    ClientActiveTexture(0);
}

// Affects the active unit's texture matrix and leaves the matrix mode at MODELVIEW.
void ResetTextureMatrix()
{
    g_gl.MatrixMode(xgl::TEXTURE);
    g_gl.LoadIdentity();
    g_gl.MatrixMode(xgl::MODELVIEW);
}

// Prepares the wanted state for a draw with positions and one set of texture coordinates, coloured
// white. The array and texture enables reach GL only at the next flush.
void WantOneTexturedUnit()
{
    if (!g_pGLState) return;
    SetTextureUnitsInUse(1);
    ActiveTexture(0);
    ClientActiveTexture(0);
    EnableTexture(xgl::TEXTURE_2D);
    EnableTexCoordArray();
    g_pGLState->wanted.clientArrays[kXglVertexArray] = 1;
    // A colour or normal array a sprite or mesh draw left on would feed its stale pointer.
    g_pGLState->wanted.clientArrays[kXglColorArray] = 0;
    g_pGLState->wanted.clientArrays[kXglNormalArray] = 0;
    for (float& c : g_pGLState->colour) c = 1.0f;
}

}  // namespace XglES
