// The front-end background over the models of the mesh test bundle: the theme pick with a
// fixed C rand, the backdrop's model and height, the promotion logo's slide, the logo's intro
// and loop, and the parts left out when models are missing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/app/GameFlow.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

// The store takes a plain function as its random source, so the scripted draws live at file level.
// They outlast each fixture, and SetUp clears them.
std::vector<int> s_rands;
size_t s_nextRand = 0;
// Once the script runs out, the answer is 12, a theme that is not locked (Jungle), so a pick that
// keeps drawing still ends. The index stops at the script's end and so counts the scripted draws
// used.
int FixedRand() { return s_nextRand < s_rands.size() ? s_rands[s_nextRand++] : 12; }

// Makes the front-end background over a store whose random draws are scripted. The pick happens in
// Init, so the draws, the lock flag and the device have to be set before Make.
class FrontendBackgroundTest : public BaseMeshTest {
protected:
    void SetUp() override
    {
        BaseMeshTest::SetUp();
        m_store.emplace();
        m_store->Init();
        m_store->SetCRandSource(&FixedRand);
        // The themes of flag 0 locked, whatever a fresh profile holds.
        m_store->ClearLockFlag(0);
        s_nextRand = 0;
        s_rands.clear();
    }
    void TearDown() override
    {
        // Releasing the last reference has to clear the global pointer, and it happens while the
        // store still exists.
        m_background = nullptr;
        EXPECT_EQ(g_pFrontendBackground, nullptr);
        m_store.reset();
        BaseMeshTest::TearDown();
    }
    // The draw index is not rewound here, so a test that calls this twice has to reset s_nextRand
    // itself. The global pointer is set on creation, before Init runs.
    FrontendBackground& Make(std::vector<int> rands)
    {
        s_rands = std::move(rands);
        m_background = static_cast<FrontendBackground*>(CreateTaskObject(CLSID_FrontendBackground));
        EXPECT_EQ(g_pFrontendBackground, m_background.get());
        m_background->Init();
        return *m_background;
    }
    static const char* Model(XMeshInstance* pInstance)
    {
        // No model reads as an empty name, so a comparison with the expected one fails instead of
        // crashing on a null pointer.
        return pInstance && pInstance->GetDescriptor() ? pInstance->GetDescriptor()->GetResourceId() : "";
    }
    // The clips the model's scheduler holds, each with whether it loops.
    static std::vector<std::pair<uint32_t, bool>> Scheduled(XMeshInstance* pInstance)
    {
        std::vector<std::pair<uint32_t, bool>> clips;
        XAnimScheduler* scheduler = pInstance ? pInstance->GetScheduler() : nullptr;
        // Tries ids 0 to 63 and lists the entries found in id order; an instance with no scheduler
        // gives an empty list.
        for (uint32_t id = 0; scheduler && id < 64; ++id)
            if (const XAnimScheduleEntry* e = scheduler->FindEntry(id)) clips.emplace_back(e->GetClip(), e->Loops());
        return clips;
    }

    std::optional<GameDataMan> m_store;
    QimPtr<FrontendBackground> m_background;
    // The background records the current and previous theme here.
    GameFlow m_flow;
};

TEST_F(FrontendBackgroundTest, AnEntityOfTheFrontEnd)
{
    FrontendBackground& b = Make({12});
    EXPECT_EQ(FrontendBackground::GetClassObject()->GetKind(), uint32_t(kClassKindEntity));
    EXPECT_EQ(b.GetTaskFlags(), 6u);
    EXPECT_EQ(b.Update(100), 20u);
    EXPECT_EQ(b.FrameUpdate(100), 0u);
    EXPECT_STREQ(FrontendBackground::GetThemeName(0), "Manhattan");
    EXPECT_STREQ(FrontendBackground::GetThemeName(13), "Vidar");
    // Fourteen names, 0 to 13, which is why the pick takes a draw modulo 14; the index after the
    // last gives null.
    EXPECT_EQ(FrontendBackground::GetThemeName(14), nullptr);
}

TEST_F(FrontendBackgroundTest, ThePickSkipsLockedThemes)
{
    // 4 (Cheese) and 18 % 14 = 4 are locked without flag 0; 23 % 14 = 9 is Hawaii.
    FrontendBackground& b = Make({4, 18, 23, 0});
    // Three draws are used, two refused and one accepted; the fourth value is left over.
    EXPECT_EQ(s_nextRand, 3u);
    EXPECT_STREQ(b.GetTheme().c_str(), "Hawaii");
    EXPECT_STREQ(Model(b.GetBackdrop()), "Hawaii");
    EXPECT_EQ(m_flow.m_nCurrentTheme, GameFlow::FindTheme("Hawaii"));
    EXPECT_EQ(b.GetBackdropPosition().y, -200.0f);
    EXPECT_EQ(b.GetBackdrop()->GetPosition()->y, -200.0f);
    EXPECT_EQ(b.GetBackdrop()->GetPosition()->z, -480.0f);
    // The first background is released before the next is made, so the global pointer never has to
    // stand for two.
    m_background = nullptr;

    // With flag 0 the first draw stands.
    m_store->SetLockFlag(0);
    s_nextRand = 0;
    FrontendBackground& unlocked = Make({4, 23});
    EXPECT_EQ(s_nextRand, 1u);
    EXPECT_STREQ(unlocked.GetTheme().c_str(), "Cheese");
    EXPECT_EQ(unlocked.GetBackdrop()->GetPosition()->y, -225.0f);
}

TEST_F(FrontendBackgroundTest, TheStartingModels)
{
    FrontendBackground& b = Make({12});
    ASSERT_TRUE(b.GetLogo());
    EXPECT_FALSE(b.GetLogo()->IsVisible());
    EXPECT_STREQ(Model(b.GetFadeModel()), "MenuToBlack");
    EXPECT_EQ(b.GetFadeModel()->GetSceneIndex(), 14);
    EXPECT_EQ(b.GetBackdrop()->GetSceneIndex(), 1);
    EXPECT_EQ(b.GetLogo()->GetSceneIndex(), 7);
    for (uint32_t i = 0; i < FrontendBackground::kStarCount; ++i) {
        ASSERT_TRUE(b.GetStar(i));
        EXPECT_FALSE(b.GetStar(i)->IsVisible());
        EXPECT_EQ(b.GetStar(i)->GetSceneIndex(), 23);
    }
    EXPECT_EQ(b.GetPromoLogo(), nullptr);
    // The scenery loops its clip 0, the fade model plays its clip 0 once.
    EXPECT_EQ(Scheduled(b.GetBackdrop()), (std::vector<std::pair<uint32_t, bool>>{{0, true}}));
    EXPECT_EQ(Scheduled(b.GetFadeModel()), (std::vector<std::pair<uint32_t, bool>>{{0, false}}));
    // ShowModels brings back the fade model but leaves the logo hidden; the logo appears through
    // ShowModelsWithFade.
    b.ShowModels();
    EXPECT_TRUE(b.GetFadeModel()->IsVisible());
    EXPECT_FALSE(b.GetLogo()->IsVisible());
    b.HideModels();
    EXPECT_FALSE(b.GetFadeModel()->IsVisible());
    EXPECT_FALSE(b.GetBackdrop()->IsVisible());
}

TEST_F(FrontendBackgroundTest, ABackdropHeightPerTheme)
{
    FrontendBackground& b = Make({4, 12});
    EXPECT_STREQ(b.GetTheme().c_str(), "Jungle");
    // A theme set by name is not held to the lock: Cheese was refused as a draw just above, yet is
    // accepted here.
    b.SetTheme("Cheese", true);
    EXPECT_EQ(b.GetBackdrop()->GetPosition()->y, -225.0f);
    EXPECT_EQ(m_flow.m_nCurrentTheme, GameFlow::FindTheme("Cheese"));
    // After a call with true the previous theme is -1; after the call with false below it is the
    // theme that was replaced.
    EXPECT_EQ(m_flow.m_nPreviousTheme, -1);
    b.SetTheme("Sport", false);
    EXPECT_STREQ(Model(b.GetBackdrop()), "Sport");
    EXPECT_EQ(b.GetBackdrop()->GetPosition()->y, -200.0f);
    EXPECT_EQ(m_flow.m_nPreviousTheme, GameFlow::FindTheme("Cheese"));
    // No "England" model in the bundles: no backdrop, its height kept for the frames.
    b.SetTheme("England", true);
    EXPECT_EQ(b.GetBackdrop(), nullptr);
    // The height is set even though no model loads, and FrameUpdate has to cope with the missing
    // backdrop.
    EXPECT_EQ(b.GetBackdropPosition().y, -450.0f);
    EXPECT_EQ(b.FrameUpdate(10), 0u);
}

TEST_F(FrontendBackgroundTest, HiFiBackdropsOnHighResolutionDevicesAndWithLowGraphics)
{
    SetDeviceType(6);
    // With flag 0 set, the draw of 4 is accepted as Cheese.
    m_store->SetLockFlag(0);
    EXPECT_STREQ(Model(Make({4}).GetBackdrop()), "CheeseHiFi");
    SetDeviceType(5);
    // The same theme is set again on purpose: the variant is chosen on every SetTheme, so a
    // changed device or setting shows without making a new background.
    m_background->SetTheme("Cheese", false);
    EXPECT_STREQ(Model(m_background->GetBackdrop()), "Cheese");
    SaveStore::GetInstance()->SetBool("bLowGFX", true);
    m_background->SetTheme("Cheese", false);
    EXPECT_STREQ(Model(m_background->GetBackdrop()), "CheeseHiFi");
}

TEST_F(FrontendBackgroundTest, ThePromoLogoSlidesInAndIsReleasedPast147)
{
    FrontendBackground& b = Make({12});
    b.ShowPromoLogo();
    XMeshInstance* promo = b.GetPromoLogo();
    ASSERT_TRUE(promo);
    EXPECT_EQ(b.GetPromoY(), 200.0f);
    EXPECT_EQ(b.GetPromoTarget(), 17.0f);
    EXPECT_EQ(promo->GetScale()->x, 9.0f);
    EXPECT_EQ(Scheduled(promo), (std::vector<std::pair<uint32_t, bool>>{{0, true}}));
    // A tenth of the way to 17 a frame, in single precision: 181.7, 165.23, 150.40698.
    const float expected[] = {181.7f, 165.23f, 150.406982f};
    for (float y : expected) {
        b.FrameUpdate(0);
        EXPECT_FLOAT_EQ(b.GetPromoY(), y);
    }
    // Placed at the height of the frame before, 22 to the left.
    EXPECT_FLOAT_EQ(promo->GetPosition()->y, 165.23f);
    EXPECT_EQ(promo->GetPosition()->x, -22.0f);
    // Three frames have run already, so this brings the total to 30: 17 + 183 * 0.9^30 is about
    // 24.76.
    for (int i = 3; i < 30; ++i) b.FrameUpdate(0);
    EXPECT_FLOAT_EQ(b.GetPromoY(), 24.757576f);

    // The reset turns the slide round. Each frame now covers a tenth of the way back to 200, so
    // after 11 frames the logo is at about 145.0, just short of 147.
    b.ResetPromoTimer();
    for (int i = 0; i < 11; ++i) b.FrameUpdate(0);
    EXPECT_EQ(b.GetPromoLogo(), promo) << "below 147 still";
    // Shown again while sliding out: back towards 17, the same instance.
    b.ShowPromoLogo();
    EXPECT_EQ(b.GetPromoLogo(), promo);
    // The target is 17 again, so the next frame has to lower the height.
    const float y = b.GetPromoY();
    b.FrameUpdate(0);
    EXPECT_LT(b.GetPromoY(), y);
    b.ResetPromoTimer();
    int frames = 0;
    // The cap of 100 frames makes a logo that is never released fail the test instead of hanging
    // it.
    while (b.GetPromoLogo() && frames < 100) {
        b.FrameUpdate(0);
        ++frames;
    }
    EXPECT_EQ(b.GetPromoLogo(), nullptr);
    EXPECT_GE(b.GetPromoY(), 147.0f);
}

TEST_F(FrontendBackgroundTest, ThePromoLogoGoesOnTheTwelfthFrameAfterTheReset)
{
    FrontendBackground& b = Make({12});
    b.ShowPromoLogo();
    for (int i = 0; i < 30; ++i) b.FrameUpdate(0);
    b.ResetPromoTimer();
    for (int i = 0; i < 11; ++i) b.FrameUpdate(0);
    EXPECT_TRUE(b.GetPromoLogo());
    // From about 145.0 this frame moves a tenth of the remaining 55 and reaches 150.5, past 147,
    // so the logo is released.
    b.FrameUpdate(0);
    EXPECT_EQ(b.GetPromoLogo(), nullptr);
    EXPECT_FLOAT_EQ(b.GetPromoY(), 150.506348f);
    b.ShowPromoLogo();
    EXPECT_EQ(b.GetPromoY(), 200.0f) << "a new logo starts from the top";
    // HideModels lets go of the promotion logo altogether, where the other models are just made
    // invisible.
    b.HideModels();
    EXPECT_EQ(b.GetPromoLogo(), nullptr);
}

TEST_F(FrontendBackgroundTest, TheLogoPlaysItsIntroThenLoops)
{
    FrontendBackground& b = Make({12});
    b.ShowModelsWithFade();
    XMeshInstance* logo = b.GetLogo();
    EXPECT_TRUE(logo->IsVisible());
    for (float s : {logo->GetScale()->x, logo->GetScale()->y, logo->GetScale()->z}) EXPECT_EQ(s, 5.0f);
    EXPECT_EQ(Scheduled(logo), (std::vector<std::pair<uint32_t, bool>>{{1, false}}));
    EXPECT_FALSE(b.IsLogoStarted());
    // The intro is timed from the first frame after the logo is shown, not from the call that
    // shows it, which takes no clock.
    b.FrameUpdate(1000);
    EXPECT_TRUE(b.IsLogoStarted());
    EXPECT_EQ(b.GetLogoStartTime(), 1000u);
    // The intro is 2.5 s long.
    b.FrameUpdate(3500);
    // 3500 - 1000 is exactly 2.5 s, and the loop waits until that has been passed.
    EXPECT_FALSE(b.IsLogoLooping());
    b.FrameUpdate(3501);
    EXPECT_TRUE(b.IsLogoLooping());
    bool loops = false;
    // The schedule may still hold the intro beside the loop, so this looks for a looping clip 0
    // instead of comparing the whole list.
    for (const auto& [clip, loop] : Scheduled(logo)) loops |= clip == 0 && loop;
    EXPECT_TRUE(loops);
}

TEST_F(FrontendBackgroundTest, MissingModelsLeaveTheirPartsOut)
{
    // Unloaded before Make, so that Init already finds no models.
    ASSERT_EQ(m_grm->UnloadBundle("meshes"), S_OK);
    FrontendBackground& b = Make({12});
    EXPECT_EQ(b.GetLogo(), nullptr);
    EXPECT_EQ(b.GetFadeModel(), nullptr);
    EXPECT_EQ(b.GetBackdrop(), nullptr);
    EXPECT_EQ(b.GetStar(0), nullptr);
    // The pick does not depend on the models; the theme is known even with nothing to draw.
    EXPECT_STREQ(b.GetTheme().c_str(), "Jungle");
    b.ShowPromoLogo();
    EXPECT_EQ(b.GetPromoLogo(), nullptr);
    // Each of these calls has to accept that the logo, fade model, backdrop and stars are null.
    b.ShowModelsWithFade();
    b.ShowModels();
    b.HideModels();
    b.HideLogos();
    b.RestartAnims();
    // Runs to 4500, beyond the 2.5 s intro, so the loop would have begun if there were a logo to
    // play it.
    for (uint32_t t = 0; t < 5000; t += 500) EXPECT_EQ(b.FrameUpdate(t), 0u);
    EXPECT_FALSE(b.IsLogoLooping());
}

}  // namespace
