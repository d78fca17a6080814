// Naming and loading models: names cut to 63 characters, the lighter models of weak devices
// and network play, "Vorsheen" shown as "Cheese", and names no bundle holds, which leave the
// mesh unloaded.
#include <string>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "net/NetworkMan.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

TEST_F(BaseMeshTest, LighterModelsByDeviceOptionAndNetworkPlay)
{
    enum Net { kNone, kIdle, kPlaying };
    const struct {
        const char* name;
        uint32_t device;
        bool lowGfx;
        Net net;
        const char* shown;
    } cases[] = {
        {"Jungle", 5, false, kNone, "Jungle"},        // offline, full graphics
        {"Jungle", 3, false, kNone, "Jungle"},        // a weak device on its own
        {"Jungle", 3, false, kIdle, "Jungle"},        // a network manager with no session
        {"Jungle", 3, false, kPlaying, "JungleLite"}, // network play on a weak device
        {"Jungle", 5, false, kPlaying, "Jungle"},     // network play on a hi-fi device
        {"Jungle", 3, true, kNone, "JungleLite"},     // the low-graphics option
        {"Jungle", 5, true, kNone, "Jungle"},         // ... on hi-fi: no "JungleHiFi", the full model
        {"Hawaii", 3, true, kNone, "Hawaii"},         // no "HawaiiLite"
        {"Vorsheen", 5, false, kNone, "Cheese"},
        {"Vorsheen", 3, true, kNone, "CheeseLite"},
        {"Crate", 3, true, kPlaying, "Crate"},        // not a model with lighter versions
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on device " + std::to_string(c.device) + (c.lowGfx ? ", low" : "") +
                     ", net " + std::to_string(c.net));
        SetDeviceType(c.device);
        SaveStore::GetInstance()->SetBool("bLowGFX", c.lowGfx);
        std::optional<NetworkMan> net;
        if (c.net != kNone) net.emplace().SetFlagsForTests({c.net == kIdle ? kNetworkIdle : kNetworkMatchOpen});
        QimPtr<BaseMesh> mesh = NewMesh(c.name);
        mesh->LoadMesh();
        ASSERT_TRUE(mesh->IsLoaded());
        EXPECT_STREQ(mesh->GetInstance()->GetDescriptor()->GetResourceId(), c.shown);
        EXPECT_EQ(Mark(mesh), ModelMark(c.shown));
        EXPECT_STREQ(mesh->GetName(), c.name) << "the name stays what was asked for";
        mesh->ReleaseInstance();  // back to the pool
    }
}

TEST_F(BaseMeshTest, NamesAreCutToSixtyThreeCharacters)
{
    const std::string longName(70, 'q');
    QimPtr<BaseMesh> mesh = NewMesh(longName.c_str());
    EXPECT_EQ(std::string(mesh->GetName()), longName.substr(0, 63));
    const std::vector<uint8_t> block = Save(mesh);
    EXPECT_EQ(block[112 + 62], 'q');
    EXPECT_EQ(block[112 + 63], 0);
    // A shorter name leaves nothing of the longer one behind.
    mesh->ChangeMesh("Rock");
    const std::vector<uint8_t> after = Save(mesh);
    EXPECT_EQ(std::string(after.begin() + 112, after.begin() + 176), std::string("Rock") + std::string(60, '\0'));
}

TEST_F(BaseMeshTest, AModelNoBundleHoldsLeavesTheMeshUnloaded)
{
    for (const char* name : {"Nowhere", "Flag", ""}) {
        SCOPED_TRACE(name);
        QimPtr<BaseMesh> mesh = NewMesh(name);
        mesh->LoadMesh();
        EXPECT_FALSE(mesh->IsLoaded());
        EXPECT_EQ(mesh->m_State.m_uFlags, BaseMesh::kFlagNamed);
        EXPECT_EQ(mesh->m_bSuspended, 1);
        mesh->PlayAnim(0, 0, false, 1.0f, 0.0f);
        mesh->StopAnim(true);
        mesh->PlayIdleAnim();
        EXPECT_EQ(mesh->Update(100), 1u);
        EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
    }
}

TEST_F(BaseMeshTest, ANewNameLetsTheModelGoUntilLoadedAgain)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    mesh->SetScale(3.0f);
    mesh->PlayAnim(mesh->FindAnim("Spin"), BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    const uint32_t live = XMeshInstance::GetLiveCount();
    mesh->LoadMesh();
    EXPECT_EQ(XMeshInstance::GetLiveCount(), live) << "loaded already: nothing new";
    mesh->m_State.m_bUseTickClock = 1;
    mesh->ChangeMesh("Marker");
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_EQ(XMeshInstance::GetLiveCount(), live - 1);
    EXPECT_EQ(mesh->m_bSuspended, 1);
    EXPECT_EQ(mesh->m_State.m_uFlags, BaseMesh::kFlagNamed);
    EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
    EXPECT_EQ(mesh->m_State.m_fScale, 1.0f);
    EXPECT_EQ(mesh->m_State.m_bUseTickClock, 0);
    EXPECT_EQ(mesh->m_State.m_nIdleAnim, BaseMesh::kIdleLookUp);
    Man().SetGameTime(4000);
    mesh->LoadMesh(2);
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(mesh->GetInstance()->GetSceneIndex(), 2);
    EXPECT_EQ(mesh->m_State.m_uLastUpdate, 4000u);
    EXPECT_EQ(Mark(mesh), ModelMark("Marker"));
    mesh->ReleaseInstance();
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_EQ(mesh->m_bSuspended, 1);
}

}  // namespace
