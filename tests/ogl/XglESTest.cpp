/*
 * Runs the GL state cache on a live context and compares the calls it sends with lists written out
 * by hand. Setters note what is wanted in the current context's state; the flush compares that
 * with what GL has and sends the differences. A recorder collects the calls, and GL itself is
 * asked whether the cache's picture is true. Unit switches, capabilities, the texture matrix and
 * the switching off of all texture coordinate arrays do not wait for a flush.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/core/object/Qimmo.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTest.h"

namespace {

using Calls = std::vector<std::string>;

// Each test gets its own context and window. Initialise has to succeed first, because the static
// XglES calls take no context argument and work on the state of the current one.
class XglESTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // context would be initialised with no working GL under it.
        if (HasFatalFailure()) return;
        m_context = static_cast<XOglContext*>(QimCreateInstance(CLSID_XOglContext));
        m_window = QimCreateInstance(CLSID_XOglWindow);
        ASSERT_EQ(m_context->Initialise(m_window), S_OK);
    }
    void TearDown() override
    {
        // The context is let go before the window it was initialised with, and both before the
        // base class cleans up.
        m_context = nullptr;
        m_window = nullptr;
        GlTest::TearDown();
    }
    XglESState& State() { return *m_context->GetState(); }

    // What GL itself has for the states the cache keeps, in the cache's own form.
    static XglESBlock GlBlock()
    {
        XglESBlock block{};
        // A slot's GL enum is VERTEX_ARRAY plus the slot: the colour array, 0x8076, is slot 2
        // counted from 0x8074. The index array is not asked for and stays 0; the texture
        // coordinate array belongs to a unit and is read below.
        for (uint32_t slot = 0; slot < kXglClientArrayCount; ++slot)
            if (slot != kXglIndexArray && slot != kXglTexCoordArray)
                block.clientArrays[slot] = XglLibraryApi().IsEnabled(xgl::VERTEX_ARRAY + slot);
        // GL answers these two for the active and the client-active unit, so the result describes
        // unit 0 only while both selectors stand there, as they do after a flush.
        block.units[0] = static_cast<uint8_t>((XglLibraryApi().IsEnabled(xgl::TEXTURE_2D) ? kXglUnitTexture2D : 0) |
                                              (XglLibraryApi().IsEnabled(xgl::TEXTURE_COORD_ARRAY) ? kXglUnitTexCoordArray : 0));
        return block;
    }
    static void ExpectSameBlock(const XglESBlock& a, const XglESBlock& b, const char* step)
    {
        for (uint32_t i = 0; i < kXglClientArrayCount; ++i) EXPECT_EQ(a.clientArrays[i], b.clientArrays[i]) << step << " array " << i;
        EXPECT_EQ(a.units[0], b.units[0]) << step << " unit 0";
    }

    QimPtr<XOglContext> m_context;
    QimPtr<IUnknown> m_window;
};

TEST_F(XglESTest, FlushSendsOnlyWhatDiffersFromGl)
{
    // The steps share one context and run in order: each starts from what the one before left in
    // GL, so moving or removing a step changes the lists of those after it. In a list, texturing
    // comes first, then the colour, then the arrays. The colour is sent at every flush, changed or
    // not.
    const struct Step {
        const char* name;
        std::function<void(XglESState&)> want;
        Calls calls;
    } steps[] = {
        {"vertex and colour arrays, one textured unit",
         [](XglESState& s) {
             s.wanted.clientArrays[kXglVertexArray] = 1;
             s.wanted.clientArrays[kXglColorArray] = 1;
             // Without a unit in use the flush would send nothing for the two wishes below, as the
             // later steps with a count of 0 show.
             XglES::SetTextureUnitsInUse(1);
             XglES::EnableTexture(xgl::TEXTURE_2D);
             XglES::EnableTexCoordArray();
         },
         {"Enable(0xDE1)", "Color4f(1, 1, 1, 1)", "EnableClientState(0x8074)", "EnableClientState(0x8076)",
          "EnableClientState(0x8078)"}},
        {"the same again", [](XglESState&) {}, {"Color4f(1, 1, 1, 1)"}},
        {"a colour and the normal array instead of the colour array",
         [](XglESState& s) {
             s.wanted.clientArrays[kXglNormalArray] = 1;
             s.wanted.clientArrays[kXglColorArray] = 0;
             // Only red and alpha change, so the call becomes Color4f(0.5, 1, 1, 0.25). No later
             // step sets the colour, which is why they all repeat it.
             s.colour[0] = 0.5f;
             s.colour[3] = 0.25f;
         },
         {"Color4f(0.5, 1, 1, 0.25)", "EnableClientState(0x8075)", "DisableClientState(0x8076)"}},
        {"another texture target changes nothing", [](XglESState&) { XglES::EnableTexture(0x8513); },
         {"Color4f(0.5, 1, 1, 0.25)"}},
        {"no unit in use: texturing and its array go off",
         [](XglESState&) { XglES::SetTextureUnitsInUse(0); },
         {"Disable(0xDE1)", "Color4f(0.5, 1, 1, 0.25)", "DisableClientState(0x8078)"}},
        {"wanted again while no unit is in use: nothing", 
         [](XglESState&) {
             XglES::EnableTexture(xgl::TEXTURE_2D);
             XglES::EnableTexCoordArray();
         },
         {"Color4f(0.5, 1, 1, 0.25)"}},
        {"one unit in use, texture wanted but no array",
         [](XglESState&) {
             XglES::SetTextureUnitsInUse(1);
             XglES::EnableTexture(xgl::TEXTURE_2D);
             XglES::DisableTexCoordArray();
         },
         {"Enable(0xDE1)", "Color4f(0.5, 1, 1, 0.25)"}},
        {"texture disabled, arrays off",
         [](XglESState& s) {
             XglES::DisableTexture();
             s.wanted.clientArrays[kXglVertexArray] = 0;
             s.wanted.clientArrays[kXglNormalArray] = 0;
         },
         {"Disable(0xDE1)", "Color4f(0.5, 1, 1, 0.25)", "DisableClientState(0x8074)", "DisableClientState(0x8075)"}},
        {"a unit past the available one wanted: nothing for it",
         [](XglESState& s) { s.wanted.units[5] = kXglUnitTexture2D | kXglUnitTexCoordArray; },
         {"Color4f(0.5, 1, 1, 0.25)"}},
    };
    // Made after SetUp, so the calls that start the context are not in the first step's list.
    GlCallRecorder recorder;
    for (const Step& step : steps) {
        step.want(State());
        XglES::Flush();
        // Take also empties the recorder, so the next step's list starts from nothing.
        EXPECT_EQ(recorder.Take(), step.calls) << step.name;
        // The right calls are not enough: the cache must also have noted them as current, or the
        // next flush would compare with a state GL does not have.
        ExpectSameBlock(GlBlock(), State().current, step.name);
    }
}

TEST_F(XglESTest, UnitSwitchesAreSentOnlyOnChange)
{
    GlCallRecorder recorder;
    XglES::ActiveTexture(0);
    XglES::ClientActiveTexture(0);
    EXPECT_EQ(recorder.Take(), Calls{}) << "unit 0 is active from the start";
    XglES::ActiveTexture(1);
    XglES::ActiveTexture(1);
    XglES::ClientActiveTexture(1);
    XglES::ActiveTexture(8);  // no such unit
    EXPECT_EQ(recorder.Take(), (Calls{"ActiveTexture(0x84C1)", "ClientActiveTexture(0x84C1)"}));
    // The request for unit 8 left the selection at 1 as well as sending nothing.
    EXPECT_EQ(State().ActiveUnit(), 1u);
    EXPECT_EQ(State().ClientActiveUnit(), 1u);
    // One unit is available: the flush manages unit 0 and goes back to it.
    XglES::Flush();
    // The flush puts the active unit back before its own work and the client-active unit before
    // the arrays, so neither half touches unit 1.
    EXPECT_EQ(recorder.Take(), (Calls{"ActiveTexture(0x84C0)", "Color4f(1, 1, 1, 1)", "ClientActiveTexture(0x84C0)"}));
    int32_t active = 0, clientActive = 0;
    // Asked from GL itself: the recorder passes calls on, so the selectors must really be back at
    // unit 0.
    XglLibraryApi().GetIntegerv(xgl::ACTIVE_TEXTURE, &active);
    XglLibraryApi().GetIntegerv(xgl::CLIENT_ACTIVE_TEXTURE, &clientActive);
    EXPECT_EQ(active, 0x84C0);
    EXPECT_EQ(clientActive, 0x84C0);
}

// A unit left out of the draw loses what it wanted at the flush, without a switch to it: when
// it is in use again, nothing is left to send for it.
TEST_F(XglESTest, AUnitNotInUseIsClearedWithoutSwitchingToIt)
{
    State().SetUnitField(8, 2);  // two units available
    XglES::SetTextureUnitsInUse(1);
    // EnableTexture acts on the active unit, so unit 1 is selected for the wish and unit 0 again
    // afterwards. The recorder starts later and sees neither switch.
    XglES::ActiveTexture(1);
    XglES::EnableTexture(xgl::TEXTURE_2D);
    XglES::ActiveTexture(0);
    GlCallRecorder recorder;
    XglES::Flush();
    EXPECT_EQ(recorder.Take(), Calls{"Color4f(1, 1, 1, 1)"});
    EXPECT_EQ(State().wanted.units[1], 0);
    XglES::SetTextureUnitsInUse(2);
    XglES::Flush();
    EXPECT_EQ(recorder.Take(), Calls{"Color4f(1, 1, 1, 1)"});
}

TEST_F(XglESTest, DisablingAllTexCoordArraysStaysOffUntilWantedAgain)
{
    XglES::SetTextureUnitsInUse(1);
    XglES::EnableTexCoordArray();
    XglES::Flush();
    GlCallRecorder recorder;
    // This call does not wait for a flush. It also drops the wish, or the flush further down would
    // turn the array on again.
    XglES::DisableAllTexCoordArrays();
    EXPECT_EQ(recorder.Take(), Calls{"DisableClientState(0x8078)"});
    EXPECT_FALSE(XglLibraryApi().IsEnabled(xgl::TEXTURE_COORD_ARRAY));
    XglES::DisableAllTexCoordArrays();
    XglES::Flush();
    EXPECT_EQ(recorder.Take(), Calls{"Color4f(1, 1, 1, 1)"}) << "nothing on, nothing sent";
    XglES::EnableTexCoordArray();
    XglES::Flush();
    EXPECT_EQ(recorder.Take(), (Calls{"Color4f(1, 1, 1, 1)", "EnableClientState(0x8078)"}));
    // With every array off, only a client-active unit other than 0 is put back.
    XglES::DisableAllTexCoordArrays();
    XglES::ClientActiveTexture(1);
    // Throws away the calls of the two lines above, so that the next list holds only what the
    // repeated call sends.
    recorder.Take();
    XglES::DisableAllTexCoordArrays();
    EXPECT_EQ(recorder.Take(), Calls{"ClientActiveTexture(0x84C0)"});
    XglES::DisableAllTexCoordArrays();
    EXPECT_EQ(recorder.Take(), Calls{});
}

// A draw outside the draw action after a sprite draw with per-vertex colours: the colour array
// (and a mesh's normal array) goes off, or the draw would read its colours from the old pointer.
TEST_F(XglESTest, OneTexturedUnitTurnsOffTheColourAndNormalArrays)
{
    State().wanted.clientArrays[kXglColorArray] = 1;
    State().wanted.clientArrays[kXglNormalArray] = 1;
    XglES::Flush();
    // Proves the colour array was really on; otherwise the checks for it being off would pass
    // without testing anything.
    ASSERT_TRUE(XglLibraryApi().IsEnabled(xgl::COLOR_ARRAY));
    // The test never asks for the vertex array or the texture coordinates itself, so their being
    // on after the flush comes from this call.
    XglES::WantOneTexturedUnit();
    XglES::Flush();
    EXPECT_FALSE(XglLibraryApi().IsEnabled(xgl::COLOR_ARRAY));
    EXPECT_FALSE(XglLibraryApi().IsEnabled(xgl::NORMAL_ARRAY));
    EXPECT_TRUE(XglLibraryApi().IsEnabled(xgl::VERTEX_ARRAY));
    EXPECT_TRUE(XglLibraryApi().IsEnabled(xgl::TEXTURE_COORD_ARRAY));
    ExpectSameBlock(State().current, GlBlock(), "after the flush");
}

TEST_F(XglESTest, CapabilitiesAreSwitchedByIndexAndAlwaysSent)
{
    // index -> GL enum, from the capability table
    const std::pair<uint32_t, uint32_t> table[] = {
        {0, 0x0BC0}, {1, 0x0BE2}, {2, 0x0BF2}, {3, 0x3000}, {6, 0x3003},  {7, 0x0B57},  {8, 0x0B44},  {9, 0x0B71},
        {10, 0x0BD0}, {11, 0x0B60}, {12, 0x4000}, {15, 0x4003}, {16, 0x0B50}, {17, 0x0B20}, {18, 0x809D}, {19, 0x0BA1},
        {20, 0x0B10}, {21, 0x8861}, {22, 0x8037}, {23, 0x803A}, {24, 0x809E}, {25, 0x809F}, {26, 0x0C11}, {27, 0x0B90},
        {28, 0x0DE1}, {29, 0},      {255, 0},
    };
    // An index past the table, such as 29 or 255, gives 0.
    for (auto [index, glEnum] : table) EXPECT_EQ(XglES::GetGLenum(index), glEnum) << "index " << index;
    GlCallRecorder recorder;
    XglES::Enable(kXglBlend);
    // Capabilities are not cached: the repeated call is sent again as 0xBE2, the table's entry for
    // index 1. The count itself is no valid index, and Enable sends nothing for it.
    XglES::Enable(kXglBlend);
    XglES::Disable(kXglScissorTest);
    XglES::Enable(kXglCapabilityCount);
    EXPECT_EQ(recorder.Take(), (Calls{"Enable(0xBE2)", "Enable(0xBE2)", "Disable(0xC11)"}));
    EXPECT_TRUE(XglLibraryApi().IsEnabled(xgl::BLEND));
}

TEST_F(XglESTest, ResetTextureMatrixLeavesModelViewMode)
{
    GlCallRecorder recorder;
    XglES::ResetTextureMatrix();
    // The matrix mode is set to 0x1700 whatever it was before, so a caller that was working on
    // another matrix has to select it again.
    EXPECT_EQ(recorder.Take(), (Calls{"MatrixMode(0x1702)", "LoadIdentity()", "MatrixMode(0x1700)"}));
}

TEST_F(XglESTest, ResetKeepsOnlyTheAvailableUnits)
{
    XglESState s;
    // Fills every byte so that a field the reset misses shows up: a float of all one bits is NaN,
    // which never equals 1.
    std::memset(&s, 0xFF, sizeof s);
    s.unitWord = 0x3456;
    XglES::ResetState(&s);
    for (uint32_t i = 0; i < kXglClientArrayCount; ++i) EXPECT_EQ(s.current.clientArrays[i] | s.wanted.clientArrays[i], 0);
    for (uint32_t i = 0; i < kXglMaxTextureUnits; ++i) EXPECT_EQ(s.current.units[i] | s.wanted.units[i], 0);
    for (float c : s.colour) EXPECT_EQ(c, 1.0f);
    // Of 0x3456 only the 4 in bits 8 to 11, the number of available units, is kept; the other
    // three digits become 0.
    EXPECT_EQ(s.unitWord, 0x0400);
}

TEST_F(XglESTest, WithoutACurrentContextNothingHappens)
{
    // The context object still exists here, but the global state pointer is null, and each call
    // below must cope with that without touching GL.
    m_context->ReleaseCurrent();
    ASSERT_EQ(g_pGLState, nullptr);
    GlCallRecorder recorder;
    XglES::ActiveTexture(1);
    XglES::EnableTexture(xgl::TEXTURE_2D);
    XglES::SetTextureUnitsInUse(1);
    XglES::Flush();
    XglES::DisableAllTexCoordArrays();
    EXPECT_EQ(recorder.Take(), Calls{});
}

}  // namespace
