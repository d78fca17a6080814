// The cavern border: one instance of the sprite set "LevelBorder" over the laid-out positions,
// its lifetime with the landscape manager's, and a bundle set without the sprite set.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>

#include "game/app/GameFlow.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"
#include "tests/support/DebugCapture.h"

namespace {

// Holds a landscape manager with a landscape wide enough for 20 border sprites. Sprite sets are
// not loaded here, because whether one exists is what the tests vary.
class LevelBorder : public CustomDrawResource {
protected:
    void SetUp() override
    {
        CustomDrawResource::SetUp();
        m_man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        ASSERT_TRUE(m_man);
        MakeLandscape(1280, 640, 0.48f);  // 614.4 x 307.2 units
    }
    void TearDown() override
    {
        // Releasing the manager also removes its border instance, so this comes before the base
        // class takes down what it set up.
        m_man = nullptr;
        // The reset is called on the class, not on an object, so releasing the manager does not
        // replace it.
        iPhoneLandscape::ResetPixelBuffer();
        CustomDrawResource::TearDown();
    }
    void MakeLandscape(int32_t w, int32_t h, float unitsPerPixel)
    {
        // The scale is set before the landscape is made, so the new one has its world size from
        // the start.
        m_man->GetDeviceLandscape().SetUnitsPerPixel(unitsPerPixel);
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(m_man->GetDeviceLandscape().NewLandscape(w, h, true));
    }
    QimPtr<LandscapeMan> m_man;
};

TEST_F(LevelBorder, OneInstanceInLayerSixWithTheLaidOutSprites)
{
    LoadCustomDraw({"LevelBorder"});
    // Counts are compared with this starting value, so instances made elsewhere do not matter.
    const uint32_t live = XSpriteSetInstance::GetLiveCount();
    m_man->SetLevelBorder(true);
    XSpriteSetInstance* border = m_man->GetLevelBorderInstance();
    ASSERT_TRUE(border);
    EXPECT_EQ(XSpriteSetInstance::GetLiveCount(), live + 1);
    EXPECT_EQ(border->GetSceneIndex(), 6);
    // With a single entry, frame number 0, checked for each sprite below, is the only valid one.
    ASSERT_EQ(border->GetFont()->m_CharCoords.GetCount(), 1u);
    EXPECT_EQ(border->GetFont()->m_CharCoords[0].x, 0.0f);
    EXPECT_EQ(border->GetFont()->m_CharCoords[0].y, 0.0f);
    EXPECT_EQ(border->GetFont()->m_CharSizes[0].x, 1.0f);
    EXPECT_EQ(border->GetFont()->m_CharSizes[0].y, 1.0f);
    // 614 units: (614 + 31) / 32 = 20 sprites, the last at (614 + 32 - 640) / 2 = 3, the first
    // at 3 + 19 x 32 = 611, all at trunc(307.2) + 8 = 315.
    ASSERT_EQ(border->GetSpriteCount(), 20u);
    XSpriteSet& set = *border->GetSpriteSet();
    for (uint32_t i = 0; i < 20; ++i) {
        // Sprites are laid out from right to left. Sizes are half extents, so a spacing of 32
        // makes neighbours meet exactly, and the row spans x -13 to 627, beyond both ends of the
        // landscape.
        EXPECT_EQ(set.GetPosition()[i].x, float(611 - 32 * int32_t(i))) << i;
        EXPECT_EQ(set.GetPosition()[i].y, 315.0f) << i;
        EXPECT_EQ(set.GetSize()[i].x, 16.0f) << i;
        EXPECT_EQ(set.GetSize()[i].y, 8.0f) << i;
        const XMath::XColor4ub c = set.GetColor()[i];
        // The bitwise AND is 255 only if all four channels are.
        EXPECT_EQ(c.r & c.g & c.b & c.a, 255) << i;
        EXPECT_EQ(set.GetRotation()[i], 0.0f) << i;
        EXPECT_EQ(set.GetEnable()[i], 1) << i;
        EXPECT_EQ(set.GetFrameNumber()[i], 0) << i;
    }

    // Enabled again over a narrower landscape: still one instance, with the new positions
    // (512 x 256 pixels, 245.76 x 122.88 units: 8 sprites, the last at (245 + 32 - 256) / 2 =
    // 10, the first at 10 + 7 x 32 = 234, at 122 + 8 = 130).
    MakeLandscape(512, 256, 0.48f);
    m_man->SetLevelBorder(true);
    // Fetched again, since enabling the border a second time may have replaced the instance.
    border = m_man->GetLevelBorderInstance();
    ASSERT_TRUE(border);
    EXPECT_EQ(XSpriteSetInstance::GetLiveCount(), live + 1);
    // An assertion, because index 7 is read next.
    ASSERT_EQ(border->GetSpriteCount(), 8u);
    EXPECT_EQ(border->GetSpriteSet()->GetPosition()[7].x, 10.0f);
    EXPECT_EQ(border->GetSpriteSet()->GetPosition()[0].x, 234.0f);
    EXPECT_EQ(border->GetSpriteSet()->GetPosition()[0].y, 130.0f);
}

TEST_F(LevelBorder, RemovedByDisablingANewLandscapeShutdownAndTheRelease)
{
    LoadCustomDraw({"LevelBorder"});
    const uint32_t live = XSpriteSetInstance::GetLiveCount();
    // The lambdas capture by reference and so act on whichever manager is current when called.
    const std::function<void()> removals[] = {
        [&] { m_man->SetLevelBorder(false); },
        [&] { m_man->Init(); },
        [&] { m_man->Shutdown(); },
        [&] { m_man = nullptr; },
    };
    for (size_t k = 0; k < std::size(removals); ++k) {
        if (!m_man) m_man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        MakeLandscape(1280, 640, 0.48f);
        m_man->SetLevelBorder(true);
        // Proves that the border existed, without which the removal check would pass for nothing.
        ASSERT_EQ(XSpriteSetInstance::GetLiveCount(), live + 1) << k;
        removals[k]();
        EXPECT_EQ(XSpriteSetInstance::GetLiveCount(), live) << k;
        // After the release there is no manager left to ask, and the live count alone shows that
        // the instance went with it.
        if (m_man) {
            EXPECT_FALSE(m_man->GetLevelBorderInstance()) << k;
            EXPECT_TRUE(m_man->GetLevelBorder().empty()) << k;
        }
    }
}

TEST_F(LevelBorder, WithoutTheSpriteSetThePositionsStandAndNothingIsMade)
{
    LoadCustomDraw({});
    const uint32_t live = XSpriteSetInstance::GetLiveCount();
    // Capturing starts after loading, so that only messages from enabling the border are counted.
    DebugCapture log;
    m_man->SetLevelBorder(true);
    EXPECT_FALSE(m_man->GetLevelBorderInstance());
    EXPECT_EQ(XSpriteSetInstance::GetLiveCount(), live);
    // The layout depends on the landscape's size alone, so it is kept even when there is nothing
    // to draw it with.
    EXPECT_EQ(m_man->GetLevelBorder().size(), 20u);
    const std::string text = log.Text();
    EXPECT_NE(text.find("\"LevelBorder\""), std::string::npos) << text;
    // The first line break must be the last character. With an empty log both sides would be npos
    // and match, so the name check above is needed too.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;

    // A world narrower than one unit has no sprite, and so nothing to look for.
    MakeLandscape(128, 128, 0.005f);
    // The width of 0.64 truncates to 0, and (0 + 31) / 32 gives no sprites. The earlier message is
    // cleared so that silence can be checked.
    log.Clear();
    m_man->SetLevelBorder(true);
    EXPECT_TRUE(m_man->GetLevelBorder().empty());
    EXPECT_FALSE(m_man->GetLevelBorderInstance());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(LevelBorder, GeneratedCavernsGetTheBorderAndOpenLayoutsNone)
{
    LoadCustomDraw({"LevelBorder"});
    GameFlow flow;
    flow.m_eState = kGameFlowMatch;
    QimPtr<RandomLandscape> gen(static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape))));
    ASSERT_TRUE(gen);
    gen->Reset();
    // The seed's low bits choose the mask type: 0 a land mass, 2 a cave.
    for (const auto& [seed, cavern] : {std::pair{0x100u, false}, std::pair{0x102u, true}, std::pair{0x200u, false}}) {
        // One generator serves all three seeds with the cave in the middle, so the last seed also
        // proves that a leftover border is removed.
        gen->Regenerate(seed, 1);
        // The limit of 400 updates keeps a generator that never finishes its mask from hanging the
        // test.
        for (uint32_t n = 0; n < 400 && gen->m_State == RandomLandscape::kGeneratingMask; ++n) gen->TimedUpdate(0);
        EXPECT_EQ((m_man->GetLandscape()->GetFlags() & LANDSCAPE_CAVERN) != 0, cavern) << seed;
        EXPECT_EQ(m_man->GetLevelBorderInstance() != nullptr, cavern) << seed;
        EXPECT_EQ(m_man->GetLevelBorder().size(), cavern ? 20u : 0u) << seed;
    }
    gen->Stop();
}

}  // namespace
