// How a gravestone is drawn, on the mesh tests' bundle ("G1" and "G2"): nothing until it is
// placed; placed, its model bobs and stands where the stone is at the depth -0.1 x its owner's
// index, so stones on one spot never share a depth; removed, it is gone again. And which
// stones a blast near them wakes.
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/match/physics/CollisionMan.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

using GravestoneDrawTest = BaseMeshTest;

TEST_F(GravestoneDrawTest, StonesOnOneSpotLieAtTheirOwnersDepths)
{
    std::vector<QimPtr<Gravestone>> stones;
    const float depths[3] = {0.0f, -0.1f, -0.2f};
    for (uint32_t owner = 0; owner < 3; ++owner) {
        SCOPED_TRACE(owner);
        QimPtr<Gravestone> g(static_cast<Gravestone*>(CreateTaskObject(CLSID_Gravestone)));
        g->Init();
        g->SetPositionXY(true, 10, 20);
        g->FrameUpdate(0);
        EXPECT_FALSE(g->IsPlaced());
        EXPECT_FALSE(g->GetMesh()->IsLoaded()) << "never placed: nothing drawn";
        g->Place(owner % 2);
        g->SetOwnerIndex(owner);
        ASSERT_TRUE(g->IsPlaced());
        EXPECT_EQ(Mark(g->GetMesh()), owner % 2 ? 23.0f : 22.0f) << "G1 for style 0, G2 for style 1";
        EXPECT_EQ(g->GetMesh()->GetCurrentAnim(), g->GetMesh()->FindAnim("GraveBob"));
        g->FrameUpdate(0);
        XMeshInstance* instance = g->GetMesh()->GetInstance();
        EXPECT_EQ(instance->GetPosition()->x, 10.0f);
        EXPECT_EQ(instance->GetPosition()->y, 20.0f);
        EXPECT_EQ(instance->GetPosition()->z, depths[owner]);
        EXPECT_EQ(instance->GetScale()->x, 2.0f);
        EXPECT_TRUE(instance->IsVisible());
        stones.push_back(g);
    }
    stones[1]->Remove();
    EXPECT_FALSE(stones[1]->IsPlaced());
    stones[1]->FrameUpdate(0);
    EXPECT_EQ(stones[1]->GetPosition()[0], -999.0f);
    for (QimPtr<Gravestone>& g : stones) g->Shutdown();
}

// Only placed stones whose record (a point 0.5 above the stone) lies within the
// radius are woken: 4 away is within a radius of 4, 4.1 away is not.
TEST_F(GravestoneDrawTest, ABlastWakesThePlacedRestingStonesInReach)
{
    QimPtr<CollisionMan> collisions(static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan)));
    collisions->Init();
    PellumMan pellums;
    struct Case {
        float x;
        bool placed, resting, awake;
    } cases[] = {
        {14.0f, true, true, true}, {14.1f, true, true, false}, {12.0f, false, true, false},
    };
    std::vector<QimPtr<Pellum>> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        p->Init();
        pellums.AddPellum(p.get());
        made.push_back(p);
        Gravestone& g = *p->GetGravestone();
        if (c.placed) g.Place(0);
        g.SetPositionXY(true, c.x, 20);
        g.SetResting(c.resting);
        const float blast[3] = {10, 20.5f, 0};
        pellums.WakeGravestonesNear(blast, 4.0f);
        EXPECT_EQ(!g.IsResting(), c.awake);
        g.Remove();
        g.Shutdown();
        p->Shutdown();
    }
}

}  // namespace
