// The models a creature holds for its utilities, on the mesh tests' bundle: which model is
// loaded and kept, the clips found, the white flag that stays up, and the hands tinted in the
// colour of the team's skin (or poisoned green); a restore brings the held model back.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "src/scene/animation/XPaperClipInstance.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

constexpr int32_t kJetPack = 39, kParachute = 41, kSurrender = 43, kInvisibility = 47;

class PellumHeldModelTest : public BaseMeshTest {
protected:
    void SetUp() override
    {
        BaseMeshTest::SetUp();
        m_store.emplace();
        m_store->CreateDefaultData();
        GameData* data = m_store->GetGameData();
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetSkin(4);
        data->m_Team.Append(team.get());
        m_nTeam = int32_t(data->m_Team.GetCount() - 1);
        m_pellums.emplace();
    }
    void TearDown() override
    {
        for (QimPtr<Pellum>& p : m_made) p->Shutdown();
        m_made.clear();
        m_pellums.reset();
        m_store.reset();
        BaseMeshTest::TearDown();
    }
    Pellum& Make()
    {
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        p->Init();
        p->SetTeam(m_nTeam);
        m_pellums->AddPellum(p.get());
        m_made.push_back(p);
        return *p;
    }
    // The colour of the hands' override records 0 and 1, A << 24 | B << 16 | G << 8 | R.
    static std::vector<uint32_t> Hands(BaseMesh* pHeld)
    {
        XPaperClipInstance* paper = pHeld->GetInstance() ? pHeld->GetInstance()->GetPaperClipInstance() : nullptr;
        if (!paper) return {};
        std::vector<uint32_t> colours;
        for (uint32_t record : {0u, 1u}) {
            float x, y, angle;
            uint32_t colour = 0;
            if (paper->GetNodeOverride(record, &x, &y, &angle, &colour) == S_OK) colours.push_back(colour);
        }
        return colours;
    }

    std::optional<GameDataMan> m_store;
    std::optional<PellumMan> m_pellums;
    std::vector<QimPtr<Pellum>> m_made;
    int32_t m_nTeam = 0;
};

TEST_F(PellumHeldModelTest, EachUtilityHoldsItsModelAndFindsItsClips)
{
    struct Case {
        int32_t kind;
        const char* model;
        bool shown;  // kept loaded; the jetpack and the parachute wait for their flight
        const char *draw, *extra;
        uint32_t extraSlot;
    } cases[] = {
        {kJetPack, "Jetpack", false, "FireJetpack", "Afterburn", Pellum::kHeldAfterburn},
        {kParachute, "PellumParachute", false, nullptr, "FireParachuteLoop", Pellum::kHeldChuteLoop},
        {kSurrender, "SurrenderHeld", true, "DrawSurrender", "FireSurrender", Pellum::kHeldFire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Pellum& p = Make();
        p.SetFlags(PF_WEAPON_CHOSEN);
        p.SetHeldModel(c.kind);
        BaseMesh* held = p.GetHeldMesh();
        EXPECT_EQ(p.GetUtilityKind(), c.kind);
        EXPECT_STREQ(held->GetName(), c.model);
        EXPECT_EQ(held->IsLoaded(), c.shown);
        // The clips are found by name while the model is in; the model itself tells the indices.
        QimPtr<BaseMesh> probe = NewMesh(c.model);
        probe->LoadMesh();
        EXPECT_EQ(p.GetHeldClip(Pellum::kHeldDraw), c.draw ? probe->FindAnim(c.draw) : -1);
        EXPECT_EQ(p.GetHeldClip(c.extraSlot), probe->FindAnim(c.extra));
        EXPECT_GE(p.GetHeldClip(c.extraSlot), 0);
        if (c.shown) {
            EXPECT_EQ(held->GetCurrentAnim(), p.GetHeldClip(Pellum::kHeldDraw)) << "the draw clip plays";
        }
        EXPECT_EQ((p.GetFlags() & PF_WEAPON_CHOSEN) != 0, c.kind != kParachute) << "the parachute is no weapon choice";
        probe->ReleaseInstance();
    }
}

TEST_F(PellumHeldModelTest, ARaisedWhiteFlagStaysUpThroughAChangeOfUtility)
{
    Pellum& p = Make();
    p.SetHeldModel(kSurrender);
    p.SetFlags(PF_SURRENDER_COMMITTED);
    p.SetHeldModel(-1);
    ASSERT_TRUE(p.GetHeldMesh()->IsLoaded());
    EXPECT_EQ(p.GetHeldMesh()->GetCurrentAnim(), p.GetHeldMesh()->FindAnim("Base"));
    EXPECT_EQ(p.GetUtilityKind(), -1);
    p.ClearFlags(PF_SURRENDER_COMMITTED);
    p.SetHeldModel(-1);
    EXPECT_FALSE(p.GetHeldMesh()->IsLoaded()) << "a flag not raised goes with the utility";
}

// Skin 4 is (194, 148, 100, 255); poisoned hands are (121, 190, 69, 255) whatever the skin.
TEST_F(PellumHeldModelTest, TheHandsTakeTheTeamsSkinColour)
{
    Pellum& p = Make();
    p.SetHeldModel(kSurrender);
    EXPECT_EQ(Hands(p.GetHeldMesh()), (std::vector<uint32_t>{0xFF6494C2u, 0xFF6494C2u}));
    p.SetFlags2(PF2_POISONED);
    p.SetHeldModel(kInvisibility);  // no model of its own: the held one is let go
    EXPECT_EQ(p.GetUtilityKind(), kInvisibility);
    EXPECT_FALSE(p.GetHeldMesh()->IsLoaded());
    p.SetHeldModel(kSurrender);
    EXPECT_EQ(Hands(p.GetHeldMesh()), (std::vector<uint32_t>{0xFF45BE79u, 0xFF45BE79u}));
    p.ColourHands(nullptr);  // nothing without an instance
}

// A creature restored from another's block holds the same model: the surrender flag as it
// was, the jetpack in flight loaded at once with its hands tinted; the block saves alike.
TEST_F(PellumHeldModelTest, ARestoreBringsTheHeldModelBack)
{
    struct Case {
        int32_t kind;
        uint32_t state;
        const char* model;
    } cases[] = {{kSurrender, PELLUM_STATE_SURRENDERING, "SurrenderHeld"}, {kJetPack, PELLUM_STATE_JETPACK, "Jetpack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Pellum& from = Make();
        from.SetHeldModel(c.kind);
        from.SetState(c.state, 2);
        Pellum& to = Make();
        std::vector<uint8_t> first(from.GetStateSize()), second(to.GetStateSize());
        from.SaveState(first.data());
        ASSERT_TRUE(to.CheckState(first.data()));
        to.LoadState(first.data());
        to.PostRestore();
        ASSERT_TRUE(to.GetHeldMesh()->IsLoaded());
        EXPECT_STREQ(to.GetHeldMesh()->GetName(), c.model);
        EXPECT_EQ(to.GetUtilityKind(), c.kind);
        EXPECT_EQ(Hands(to.GetHeldMesh()), (std::vector<uint32_t>{0xFF6494C2u, 0xFF6494C2u}));
        to.SaveState(second.data());
        EXPECT_EQ(first, second);
    }
}

}  // namespace
