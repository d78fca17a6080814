// The darkening overlay on the fixture's "ScreenDarken" model: nothing before it is loaded, the
// fades' lengths and clip times, the immediate lightening, a reversal in mid-fade, and the
// unloading that lets the mesh go.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "game/hud/ScreenDarken.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

class ScreenDarkenTest : public BaseMeshTest {
protected:
    // Time and weight of the clip on the overlay's mesh.
    std::pair<float, float> Clip(const char* pName)
    {
        uint32_t index = 0;
        XMeshInstance* mesh = m_darken.GetMesh();
        EXPECT_TRUE(mesh);
        if (!mesh || mesh->FindAnimClip(pName, &index) < 0) return {-1.0f, -1.0f};
        const XAnimClipState* s = mesh->GetAnimInstance()->GetClipState(index);
        return {s->Offset, s->Weight};
    }
    void Updates(int n)
    {
        for (int i = 0; i < n; ++i) m_darken.Update();
    }
    void TearDown() override
    {
        m_overlay.reset();  // its mesh goes before the resource manager
        BaseMeshTest::TearDown();
    }

    std::optional<ScreenDarken> m_overlay{std::in_place};
    ScreenDarken& m_darken = *m_overlay;
};

TEST_F(ScreenDarkenTest, BeforeLoadingNothingDarkensAndOnlyTheClockRuns)
{
    m_darken.Darken();
    Updates(3);
    m_darken.Lighten(true);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kNotLoaded);
    EXPECT_EQ(m_darken.GetTime(), 60u);
    EXPECT_FALSE(m_darken.GetMesh());

    m_darken.Load();
    ASSERT_TRUE(m_darken.GetMesh());
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kIdle);
    EXPECT_FALSE(m_darken.GetMesh()->IsVisible());
    EXPECT_EQ(Clip("Base"), std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(Clip("FadeIn"), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(Clip("FadeOut"), std::make_pair(0.0f, 0.0f));
    const XMath::XVector3f* at = m_darken.GetMesh()->GetPosition();
    EXPECT_EQ(at->x, 240.0f);
    EXPECT_EQ(at->y, 136.0f);
    // A second load keeps the mesh.
    XMeshInstance* first = m_darken.GetMesh();
    m_darken.Load();
    EXPECT_EQ(m_darken.GetMesh(), first);
}

// A fade advances 0.04 a tick: darkening ends after 25 ticks at "FadeIn" 1, lightening after
// 23 at "FadeOut" 0.9 (0.04f summed in floats: 1.0 after 25, 0.9f reached at 23).
TEST_F(ScreenDarkenTest, DarkeningTakesTwentyFiveTicksAndLighteningTwentyThree)
{
    m_darken.Load();
    m_darken.Darken();
    EXPECT_TRUE(m_darken.GetMesh()->IsVisible());
    EXPECT_EQ(Clip("FadeOut"), std::make_pair(0.0f, 1.0f));
    Updates(24);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kDarkening);
    Updates(1);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kDark);
    EXPECT_EQ(Clip("FadeIn"), std::make_pair(1.0f, 1.0f));
    Updates(5);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kDark);

    m_darken.Lighten(false);
    EXPECT_EQ(Clip("FadeIn"), std::make_pair(0.0f, 1.0f));
    Updates(22);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kLightening);
    EXPECT_TRUE(m_darken.GetMesh()->IsVisible());
    Updates(1);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kIdle);
    EXPECT_FALSE(m_darken.GetMesh()->IsVisible());
    EXPECT_EQ(Clip("FadeOut"), std::make_pair(0.9f, 1.0f));
}

TEST_F(ScreenDarkenTest, AnImmediateLighteningHidesInTheSameCall)
{
    m_darken.Load();
    m_darken.Darken();
    Updates(25);
    const uint32_t time = m_darken.GetTime();
    m_darken.Lighten(true);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kIdle);
    EXPECT_FALSE(m_darken.GetMesh()->IsVisible());
    EXPECT_EQ(Clip("FadeOut"), std::make_pair(0.9f, 1.0f));
    EXPECT_EQ(m_darken.GetTime(), time + 20);
}

// Each reversal starts its fade again at 0; a lightening while idle runs hidden and ends idle.
TEST_F(ScreenDarkenTest, AReversalRestartsTheNewFadeAtZero)
{
    m_darken.Load();
    m_darken.Lighten(false);
    EXPECT_FALSE(m_darken.GetMesh()->IsVisible());
    Updates(23);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kIdle);

    m_darken.Darken();
    Updates(10);
    m_darken.Lighten(false);
    EXPECT_EQ(m_darken.GetProgress(), 0.0f);
    Updates(1);
    EXPECT_FLOAT_EQ(Clip("FadeOut").first, 0.04f);
    m_darken.Darken();
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kDarkening);
    EXPECT_EQ(m_darken.GetProgress(), 0.0f);
    Updates(25);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kDark);
}

// Unloading in mid-fade lets the mesh go and leaves the overlay as a new one stands: nothing
// darkens until a load makes a mesh of its own.
TEST_F(ScreenDarkenTest, UnloadingLetsTheMeshGoAndALaterLoadMakesANewOne)
{
    const uint32_t before = XMeshInstance::GetLiveCount();
    m_darken.Load();
    m_darken.Darken();
    Updates(10);
    ASSERT_EQ(XMeshInstance::GetLiveCount(), before + 1);

    m_darken.Unload();
    EXPECT_EQ(XMeshInstance::GetLiveCount(), before);
    EXPECT_FALSE(m_darken.GetMesh());
    EXPECT_FALSE(m_darken.IsLoaded());
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kNotLoaded);
    EXPECT_EQ(m_darken.GetProgress(), 0.0f);
    EXPECT_EQ(m_darken.GetTime(), 0u);
    m_darken.Darken();
    Updates(1);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kNotLoaded);

    m_darken.Load();
    ASSERT_TRUE(m_darken.GetMesh());
    EXPECT_EQ(XMeshInstance::GetLiveCount(), before + 1);
    EXPECT_EQ(m_darken.GetState(), ScreenDarken::kIdle);
    EXPECT_FALSE(m_darken.GetMesh()->IsVisible());
    EXPECT_EQ(Clip("FadeIn"), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(Clip("FadeOut"), std::make_pair(0.0f, 0.0f));
}

}  // namespace
