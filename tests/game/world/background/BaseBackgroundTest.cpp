// The theme background on the models of MeshBundle.h: the scenery and its clips, the ambient
// emitters from the theme records with their anchors and gating, the tall-screen scale, sudden
// death with its loop 100 ms early, the 25-byte block and the reconciliation after a restore,
// the theme subclasses' snow and the earthquake jolt.
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/data/GameData.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/setup/ThemeRecord.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/BaseBackground.h"
#include "game/world/background/MiniEmitterMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"
#include "tests/game/world/mesh/MeshBundle.h"

namespace {

// Keeps one background at a time as the root of the task tree. A test picks the device, then the
// store, then the theme, and makes the background last, because each step reads what the earlier
// ones set.
class ThemeBackgrounds : public CustomDrawResource {
protected:
    void SetUp() override
    {
        CustomDrawResource::SetUp();
        // Saved settings, device type and wind are reached through static or free functions and
        // outlive a fixture, so they are put back both here and in TearDown; otherwise a test that
        // changes the device would alter the next one.
        SaveStore::Reset();
        SetDeviceType(5);
        MiniEmitter::ResetWind();
        ASSERT_EQ(m_grm->SetPoolSize(kResourceMesh, 4), S_OK);
        const std::string bytes = MeshBundleBytes();
        ASSERT_EQ(m_grm->LoadBundleEx("meshes", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
        // EmittersTakeTheRecordWords needs "Test_Snow" as a sprite set that exists, and the snow
        // of the theme subclasses uses the other; an emitter whose set is not loaded is inert.
        LoadCustomDraw({"Test_Snow", "WPSP_SpriteSet_003"});
        Store();
    }
    void TearDown() override
    {
        // The task tree and the fixture both hold the background, so both let go of it while the
        // store and the base fixture's resources are still there.
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        m_bg = nullptr;
        m_store.reset();
        SaveStore::Reset();
        SetDeviceType(5);
        MiniEmitter::ResetWind();
        CustomDrawResource::TearDown();
    }
    // The store's records follow the device class it is made on.
    void Store(const char* pTheme = "Sport")
    {
        m_store.reset();
        m_store.emplace();
        m_store->Init();
        Theme(pTheme);
    }
    // The name is read when the background starts, so it has to be set before Make; a later change
    // does not reach a model already loaded.
    void Theme(const char* pName) { m_store->GetGameData()->SetThemeName(XString(pName)); }
    // The result of FindTheme is dereferenced unchecked, so the name has to be one the store
    // knows.
    const ThemeRecord& Record(const char* pName) { return *m_store->FindTheme(pName); }
    // Made by class id and started as the root of the task tree, not yet built.
    BaseBackground& Make(const GUID& clsid = CLSID_BaseBackground)
    {
        // The old root is cleared first, which lets a test call Make once per case in a loop. A
        // reference from an earlier call must not be used after this.
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        m_bg = QimPtr<BaseBackground>(static_cast<BaseBackground*>(CreateTaskObject(clsid)));
        EXPECT_TRUE(m_bg);
        Man().SetRoot(m_bg);
        return *m_bg;
    }
    // The theme picks the model and the record picks the emitters, and the two may differ:
    // Built("Sport", &Record("Arctic")) plays Sport's clips with Arctic's emitters.
    BaseBackground& Built(const char* pTheme, const ThemeRecord* pRecord = nullptr)
    {
        Theme(pTheme);
        BaseBackground& bg = Make();
        bg.Build(pRecord ? pRecord : &Record(pTheme));
        return bg;
    }
    float Weight(const char* pClip)
    {
        BaseMesh* mesh = m_bg->GetScenery();
        const int32_t clip = mesh->FindAnim(pClip);
        // A clip the model lacks gives -1, which no test expects as a weight, so a misspelt or
        // missing clip fails the comparison instead of passing as 0.
        return clip < 0 ? -1.0f : mesh->GetInstance()->GetAnimInstance()->GetClipState(clip)->Weight;
    }
    uint32_t Emitters(uint32_t group) { return m_bg->GetEmitters()->GetCount(group); }
    uint32_t AllEmitters() { return Emitters(0) + Emitters(1) + Emitters(2); }
    std::vector<uint8_t> Save()
    {
        std::vector<uint8_t> block(m_bg->GetStateSize());
        EXPECT_EQ(m_bg->SaveState(block.data()), block.size());
        return block;
    }

    std::optional<GameDataMan> m_store;
    QimPtr<BaseBackground> m_bg;
};

TEST_F(ThemeBackgrounds, InitLoadsTheThemeModelWithItsClipsAndEmitterManager)
{
    BaseBackground& bg = Make();
    EXPECT_EQ(bg.GetTaskFlags(), 2u);
    BaseMesh* mesh = bg.GetScenery();
    ASSERT_TRUE(mesh);
    EXPECT_STREQ(mesh->GetName(), "Sport");
    ASSERT_TRUE(mesh->IsLoaded());
    ASSERT_TRUE(bg.GetEmitters());
    // The order of the children matters here: the scenery comes first and the emitter manager is
    // its next sibling.
    EXPECT_EQ(bg.GetFirstChild(), mesh);
    EXPECT_EQ(mesh->GetNextSibling(), bg.GetEmitters());
    EXPECT_EQ(mesh->m_uGroups, kTaskGroupReplay) << "outside the turn snapshots";
    EXPECT_EQ(bg.GetEmitters()->m_uGroups & kTaskGroupTurn, 0);
    EXPECT_EQ(bg.GetSuddenDeathClip(), 1);
    EXPECT_EQ(bg.GetSuddenDeathLoopClip(), 2);
    EXPECT_EQ(bg.GetSuddenDeathLength(), 2.0f);
    EXPECT_EQ(mesh->GetCurrentAnim(), 0) << "Idle";
    EXPECT_EQ(mesh->m_State.m_uMode, BaseMesh::kModeLoop);
    EXPECT_EQ(mesh->m_State.m_bUseTickClock, 0);
    const XMath::XVector3f* at = mesh->GetInstance()->GetPosition();
    EXPECT_EQ(at->x, 240.0f);
    // Negative zero compares equal to 0.0f, so the sign bit has to be tested separately.
    EXPECT_TRUE(at->y == 0.0f && std::signbit(at->y));
    EXPECT_EQ(at->z, -280.0f);
    EXPECT_FALSE(bg.IsSuddenDeathStarted());
    EXPECT_FALSE(bg.GetOverlayFlag());
    // The flag is raised so that the check after Build shows Build clearing it, not merely that it
    // was never set.
    bg.SetOverlayFlag(true);
    EXPECT_TRUE(bg.GetOverlayFlag());
    bg.Build(&Record("Sport"));
    EXPECT_FALSE(bg.GetOverlayFlag());
}

TEST_F(ThemeBackgrounds, ModelsWithoutClipsOrWithoutAModel)
{
    struct Case {
        const char* theme;
        const char* model;  // a name the table does not know makes no model name: the first theme's
        bool loaded;
        int32_t current;  // the clip playing after Init
    };
    // The three cases are a model that has an idle clip but no sudden-death clips, a known theme
    // whose model is not in the bundle, and an unknown name that falls back to "Manhattan", which
    // is not in the bundle either.
    const Case cases[] = {{"Jungle", "Jungle", true, 0}, {"Space", "Space", false, -1}, {"../Atlantis", "Manhattan", false, -1}};
    for (const Case& c : cases) {
        Theme(c.theme);
        BaseBackground& bg = Make();
        BaseMesh* mesh = bg.GetScenery();
        EXPECT_STREQ(mesh->GetName(), c.model);
        EXPECT_EQ(mesh->IsLoaded(), c.loaded) << c.theme;
        EXPECT_EQ(bg.GetSuddenDeathClip(), -1) << c.theme;
        EXPECT_EQ(bg.GetSuddenDeathLoopClip(), -1) << c.theme;
        EXPECT_EQ(mesh->GetCurrentAnim(), c.current) << c.theme;
        bg.Build(&Record("Arctic"));
        EXPECT_EQ(AllEmitters(), 2u) << "the emitters need no model";
        // With no sudden-death clip (-1) the start is refused and no start time counts, so even an
        // update at 10000, far past any clip's end, must not begin the loop.
        bg.StartSuddenDeath(1000);
        EXPECT_FALSE(bg.IsSuddenDeathStarted()) << c.theme;
        bg.Update(10000);
        EXPECT_FALSE(bg.IsLoopStarted());
    }
}

TEST_F(ThemeBackgrounds, EmittersTakeTheRecordWords)
{
    Built("Sport");
    // Sport: "confetti_Sport" in scene 3, "confetti_Sport_002" in scene 11.
    ASSERT_EQ(Emitters(MiniEmitterMan::GetGroup(3)), 1u);
    ASSERT_EQ(Emitters(MiniEmitterMan::GetGroup(11)), 1u);
    const MiniEmitter* e = m_bg->GetEmitters()->GetEmitter(MiniEmitterMan::GetGroup(3), 0);
    EXPECT_STREQ(e->m_strSpriteSet.c_str(), "confetti_Sport");
    EXPECT_EQ(e->m_uScene, 3u);
    EXPECT_TRUE(e->IsInert()) << "no such sprite set here";
    // These are the record's words from word 3 on, in record order, which is why the failure
    // message adds 3 to the index: entry 0 is word 3, and the spread at entry 17 is word 20. The
    // spread is in radians, 80 degrees.
    const float expected[] = {2, -200, -200, 840, 600, 600, -24, 0.8f, 0.5f, 2, 0, 0, 0, 0, 0, 0, 0, 1.3962634f, 0, 0};
    const float got[] = {e->m_fZMax,    e->m_fZMin,     e->m_fXMin,     e->m_fXMax,       e->m_fSpawnY,
                         e->m_fTopY,    e->m_fSpeed,    e->m_fWindFactor, e->m_fInterval, e->m_fSize,
                         e->m_fGrowth,  e->m_fSpinMin,  e->m_fSpinMax,  e->m_fAccelMin,   e->m_fAccelMax,
                         e->m_fColourRate, e->m_fAlphaRate, e->m_fSpread, e->m_fGravity, e->m_fEmitTime};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_FLOAT_EQ(got[i], expected[i]) << "word " << i + 3;

    // Colours byte by byte, and a sprite set that exists makes a live emitter.
    ThemeRecord england = Record("England");
    std::strcpy(england.Emitters[0].SpriteSet, "Test_Snow");
    Built("England", &england);
    e = m_bg->GetEmitters()->GetEmitter(MiniEmitterMan::GetGroup(2), 0);
    EXPECT_FALSE(e->IsInert());
    EXPECT_EQ(e->m_uColourStart.r, 255);
    EXPECT_EQ(e->m_uColourEnd.g, 55);
    EXPECT_EQ(e->m_uColourEnd.b, 255);
    EXPECT_EQ(e->m_uColourEnd.a, 255);
    EXPECT_FLOAT_EQ(e->m_fSpinMin, -8);
    EXPECT_FLOAT_EQ(e->m_fSpawnY, 1000);
}

TEST_F(ThemeBackgrounds, AnchorsMoveTheirEmittersAndAMissingOneDropsIt)
{
    ThemeRecord record = Record("Sport");
    std::strcpy(record.Emitters[0].AnchorNode, "LocVolcDarkSmoke");
    // A name that matches no node drops this emitter alone; the one anchored to a real node stays,
    // which leaves one in total.
    std::strcpy(record.Emitters[1].AnchorNode, "NoSuchNode");
    Built("Sport", &record);
    ASSERT_EQ(AllEmitters(), 1u);
    const MiniEmitter* e = m_bg->GetEmitters()->GetEmitter(MiniEmitterMan::GetGroup(3), 0);
    // The node stands at (10, 20, 30) in the model, which is at x 12 under the root placed at
    // (240, -0, -280): world (262, 20, -250).
    EXPECT_FLOAT_EQ(e->m_fZMax, 2 - 250.0f);
    // The anchor's offset is added to the record's own values, z -250 to the depth range and x 262
    // to the width. The range -200 to 840 across becomes 62 to 1102, and -200 in depth becomes
    // -450.
    EXPECT_FLOAT_EQ(e->m_fZMin, -200 - 250.0f);
    EXPECT_FLOAT_EQ(e->m_fXMin, -200 + 262.0f);
    EXPECT_FLOAT_EQ(e->m_fXMax, 840 + 262.0f);
    EXPECT_FLOAT_EQ(e->m_fSpawnY, 600 + 20.0f);
    EXPECT_FLOAT_EQ(e->m_fTopY, 600.0f) << "not moved";

    // An anchor name filling its whole field, and a model that is missing.
    std::memset(record.Emitters[1].AnchorNode, 'A', sizeof(record.Emitters[1].AnchorNode));
    // A model that did not load has no nodes to look up, so the first emitter, whose anchor was
    // found above, is dropped as well.
    Built("Space", &record);
    EXPECT_EQ(AllEmitters(), 0u);
}

TEST_F(ThemeBackgrounds, PlacementAndTallScreenScale)
{
    struct Case {
        uint32_t device;
        const char* theme;
        float scale[3], at[3];
    };
    // The device's tall-screen factors multiply the theme's own scale in x and y and leave z
    // alone. Cheese has 1.2 of its own, so on device 11 it gets 1.2 * 1.18 = 1.416 across, 1.2 *
    // 1.16 = 1.392 up and 1.2 in depth; on device 9 it keeps 1.2 in all three.
    const Case cases[] = {
        {5, "Sport", {1, 1, 1}, {240, 0, -280}},
        {10, "Sport", {1.18f, 1.16f, 1}, {240, 0, -280}},
        {11, "Cheese", {1.4160000085830688f, 1.3919999599456787f, 1.2f}, {300, -90, -280}},
        {9, "Cheese", {1.2f, 1.2f, 1.2f}, {300, -90, -280}},
    };
    for (const Case& c : cases) {
        SetDeviceType(c.device);
        // The store is made again after the device changes, since its records are chosen when it
        // is made.
        Store(c.theme);
        BaseBackground& bg = Built(c.theme);
        XMeshInstance* instance = bg.GetScenery()->GetInstance();
        ASSERT_TRUE(instance) << c.theme;
        const XMath::XVector3f* s = instance->GetScale();
        const XMath::XVector3f* at = instance->GetPosition();
        EXPECT_EQ(s->x, c.scale[0]) << c.device << " " << c.theme;
        EXPECT_EQ(s->y, c.scale[1]) << c.device << " " << c.theme;
        EXPECT_EQ(s->z, c.scale[2]) << c.device << " " << c.theme;
        EXPECT_EQ(at->x, c.at[0]);
        EXPECT_EQ(at->y, c.at[1]);
        EXPECT_EQ(at->z, c.at[2]);
        // A restore that gives the model its own uniform scale is undone before it is drawn.
        bg.GetScenery()->SetScale(1.0f);
        // Update puts the scale back, so clock 0 is enough; no time has to pass.
        bg.Update(0);
        EXPECT_EQ(instance->GetScale()->x, c.scale[0]);
        EXPECT_EQ(instance->GetScale()->y, c.scale[1]);
    }
}

TEST_F(ThemeBackgrounds, EmittersAndIdleFollowTheDeviceNetworkAndLowGraphics)
{
    struct Case {
        uint32_t device;
        bool network;  // a network session
        bool lowGfx;
        uint32_t emitters;
        bool idle;
        bool tickClock;
    };
    // Device 5 keeps its emitters and idle clip in every case. Device 3 loses the emitters to low
    // graphics or to a network session, but the idle clip to the session alone. The tick clock
    // follows the session on both devices.
    const Case cases[] = {
        {5, false, false, 2, true, false}, {5, true, true, 2, true, true},   {3, false, false, 2, true, false},
        {3, false, true, 0, true, false},  {3, true, false, 0, false, true},
    };
    for (const Case& c : cases) {
        SetDeviceType(c.device);
        Store();
        SaveStore::GetInstance()->SetBool("bLowGFX", c.lowGfx);
        std::optional<NetworkMan> net;
        // The session and the low-graphics setting have to be in place before Built, because the
        // emitters and the idle clip are decided while the background is made and built.
        net.emplace();
        net->SetFlagsForTests({c.network ? kNetworkMatchOpen : kNetworkIdle});
        BaseBackground& bg = Built("Sport", &Record("Arctic"));
        const char* what = c.network ? "network" : "offline";
        EXPECT_EQ(AllEmitters(), c.emitters) << c.device << " " << what << " " << c.lowGfx;
        EXPECT_EQ(bg.GetScenery()->GetCurrentAnim() == 0, c.idle) << c.device << " " << what;
        EXPECT_EQ(bg.GetScenery()->m_State.m_bUseTickClock, c.tickClock ? 1 : 0) << c.device << " " << what;
        SaveStore::Reset();
    }
}

TEST_F(ThemeBackgrounds, SuddenDeathPlaysOnceThenLoops100MsEarly)
{
    BaseBackground& bg = Built("Sport");
    bg.StartSuddenDeath(1000);
    EXPECT_TRUE(bg.IsSuddenDeathStarted());
    // The start is stored 100 ms early, 1000 - 100 = 900, and this is what brings the loop
    // forward.
    EXPECT_EQ(bg.m_State.m_uSuddenDeathStart, 900u);
    EXPECT_EQ(bg.GetScenery()->GetCurrentAnim(), 1);
    EXPECT_EQ(bg.GetScenery()->m_State.m_uMode, 0u) << "once";
    EXPECT_EQ(Weight("SD"), 1.0f);
    bg.StartSuddenDeath(5000);
    EXPECT_EQ(bg.m_State.m_uSuddenDeathStart, 900u) << "a second start does nothing";
    // "SD" lasts 2 s: it would end at 3000; the loop takes over once 2900 has passed.
    bg.Update(2900);
    // The comparison is strict: 900 + 2000 = 2900 has been reached but not passed, so the switch
    // waits for 2901.
    EXPECT_FALSE(bg.IsLoopStarted());
    EXPECT_EQ(bg.Update(2901), 20u);
    EXPECT_TRUE(bg.IsLoopStarted());
    EXPECT_EQ(bg.GetScenery()->GetCurrentAnim(), 2);
    EXPECT_EQ(bg.GetScenery()->m_State.m_uMode, BaseMesh::kModeLoop);
    EXPECT_EQ(Weight("SDLoop"), 1.0f);
    // The finished clip has to drop to weight 0, or it would go on blending with the loop.
    EXPECT_EQ(Weight("SD"), 0.0f);
}

TEST_F(ThemeBackgrounds, TheBlockIs25BytesInItsLayout)
{
    BaseBackground& bg = Built("Sport");
    bg.StartSuddenDeath(1000);
    EXPECT_EQ(bg.GetStateSize(), 25u);
    const std::vector<uint8_t> expected = {0x0C, 0xE1, 0x1E, 0xC0, 0x84, 0x03, 0x00, 0x00, 0x0C, 0xE1, 0x1E, 0xC0, 0x0C,
                                           0xE1, 0x1E, 0xC0, 0x00, 0xFA, 0xFA, 0xFA, 0x0C, 0xE1, 0x1E, 0xC0, 0x00};
    EXPECT_EQ(Save(), expected);
    // 3000 is past the 2900 at which the loop takes over, and of the whole block byte 16 alone
    // changes.
    bg.Update(3000);
    std::vector<uint8_t> looped = expected;
    looped[16] = 1;
    EXPECT_EQ(Save(), looped);
    // Loading the earlier block takes the loop flag back as well, and saving again gives the same
    // bytes, so nothing in the block is lost on the way.
    EXPECT_EQ(bg.LoadState(expected.data()), 25u);
    EXPECT_FALSE(bg.IsLoopStarted());
    EXPECT_EQ(Save(), expected);
}

TEST_F(ThemeBackgrounds, PostRestoreFollowsTheTurnLogicsSuddenDeathBit)
{
    QimPtr<TurnLogic> turn(static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic)));
    ASSERT_TRUE(turn);
    // The background is never handed the turn logic; the test relies on this object being the one
    // GetInstance returns, so it is made before the cases run and kept through them.
    ASSERT_EQ(TurnLogic::GetInstance(), turn.get());
    struct Case {
        bool started;  // the background's sudden death before the restore
        bool bit;      // the turn logic's after it
        bool startedAfter;
        float sd, loop;  // weights
        int32_t current;
    };
    // When the two agree, nothing changes. A background that had started without the bit goes back
    // to clip 0 with both sudden-death weights at 0. One that had not started but finds the bit
    // gets "SD" at full weight, yet its start flag stays clear and clip 0 stays current.
    const Case cases[] = {
        {true, false, false, 0.0f, 0.0f, 0},
        {false, true, false, 1.0f, 0.0f, 0},
        {true, true, true, 1.0f, 0.0f, 1},
        {false, false, false, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        BaseBackground& bg = Built("Sport");
        if (c.started) bg.StartSuddenDeath(1000);
        turn->m_State.uFlags = c.bit ? kTurnSuddenDeath : 0;
        bg.PostRestore();
        EXPECT_EQ(bg.IsSuddenDeathStarted(), c.startedAfter) << c.started << c.bit;
        EXPECT_EQ(Weight("SD"), c.sd) << c.started << c.bit;
        EXPECT_EQ(Weight("SDLoop"), c.loop) << c.started << c.bit;
        EXPECT_EQ(bg.GetScenery()->GetCurrentAnim(), c.current) << c.started << c.bit;
        // Clip 0 loops just where sudden death had not been started. After being taken back from
        // it, the first case, clip 0 is in mode 0, as is "SD" in the third.
        EXPECT_EQ(bg.GetScenery()->m_State.m_uMode, c.current == 0 && c.started ? 0u : c.current == 0 ? BaseMesh::kModeLoop : 0u);
    }
}

TEST_F(ThemeBackgrounds, ThemeSubclassesAddTwoSnowEmitters)
{
    for (const GUID* clsid : {&CLSID_CheeseBackground, &CLSID_ManhattanBackground, &CLSID_MedievalBackground,
                              &CLSID_ConstructionBackground, &CLSID_SportBackground}) {
        BaseBackground& bg = Make(*clsid);
        // Raised before Init so that the check below shows Init clearing it.
        bg.SetOverlayFlag(true);
        bg.Init();
        EXPECT_FALSE(bg.GetOverlayFlag());
        // Build is not called here, so no record supplies emitters and both come from the
        // subclass. Make has already started the background, so the count also shows that Init
        // does not pile up a second pair.
        ASSERT_EQ(AllEmitters(), 2u);
        const MiniEmitter* front = bg.GetEmitters()->GetEmitter(MiniEmitterMan::GetGroup(11), 0);
        const MiniEmitter* back = bg.GetEmitters()->GetEmitter(MiniEmitterMan::GetGroup(3), 0);
        EXPECT_EQ(front->m_uScene, 11u);
        EXPECT_EQ(back->m_uScene, 3u);
        for (const MiniEmitter* e : {front, back}) {
            EXPECT_FALSE(e->IsInert());
            EXPECT_STREQ(e->m_strSpriteSet.c_str(), "WPSP_SpriteSet_003");
            EXPECT_EQ(e->m_fSpawnY, 600.0f);
            EXPECT_EQ(e->m_fSpeed, -24.0f);
            EXPECT_EQ(e->m_fWindFactor, 0.8f);
            EXPECT_EQ(e->m_fXMin, -200.0f);
            EXPECT_EQ(e->m_fXMax, 840.0f);
            EXPECT_EQ(e->m_fSpread, 1.3962634f);
            EXPECT_EQ(e->m_fInterval, 0.1f);
            EXPECT_EQ(e->m_fSize, 2.0f);
            EXPECT_EQ(e->m_fTopY, 600.0f) << "a default";
        }
        // The two depth ranges meet at -200 without overlapping: the front snow fills -200 to 2,
        // the back snow -400 to -200.
        EXPECT_EQ(front->m_fZMin, -200.0f);
        EXPECT_EQ(front->m_fZMax, 2.0f);
        EXPECT_EQ(back->m_fZMin, -400.0f);
        EXPECT_EQ(back->m_fZMax, -200.0f);
    }
}

TEST_F(ThemeBackgrounds, ANinthEmitterInOneGroupIsRefused)
{
    // Eight record entries in the foreground group beside the subclass's own one there, and a
    // count past the table.
    ThemeRecord record = Record("Sport");
    // Each entry becomes a copy of the second, with word 2, the scene, set to 11, so that they all
    // land in the same group.
    for (AmbientEmitterDesc& d : record.Emitters) {
        d = record.Emitters[1];
        d.auWords[2] = 11;
    }
    // The count has to be limited to the entries the table holds, or Build would read far past its
    // end.
    record.NumEmitters = 0xFFFFFFFFu;
    Theme("Sport");
    BaseBackground& bg = Make(CLSID_SportBackground);
    bg.Build(&record);
    // Eight from the record and one from the subclass make nine, and the group stops at eight. The
    // limit is per group: the subclass's other emitter, in the group of scene 3, is unaffected.
    EXPECT_EQ(Emitters(MiniEmitterMan::GetGroup(11)), 8u);
    EXPECT_EQ(Emitters(MiniEmitterMan::GetGroup(3)), 1u);
}

// Adds creatures for the background to jolt. The raw pointers in m_creatures refer to pellums
// added to m_pellums, so they are cleared whenever that manager is replaced or destroyed.
class EarthquakeJolts : public ThemeBackgrounds {
protected:
    void Pellums(uint32_t n, uint32_t airborne = 0)
    {
        m_creatures.clear();
        m_pellums.reset();
        // The activity manager is made once and kept across calls, and it comes before the pellums
        // because a blast registers an activity with it.
        if (!m_activities) {
            m_activities = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
            m_activities->Init();
        }
        m_pellums.emplace();
        m_creatures.clear();
        for (uint32_t i = 0; i < n; ++i) {
            Pellum& p = AddTestPellum(*m_pellums, 0);
            // The flying ones come first: Pellums(10, 3) leaves indexes 0 to 2 in the air and 3 to
            // 9 at rest.
            p.SetResting(i >= airborne);
            m_creatures.push_back(&p);
        }
    }
    void TearDown() override
    {
        // Taken down in reverse order of use: the pointers, the pellums, the activity manager, and
        // then the base fixture with the background.
        m_creatures.clear();
        m_pellums.reset();
        m_activities = nullptr;
        ThemeBackgrounds::TearDown();
    }
    uint32_t Airborne() const
    {
        uint32_t n = 0;
        for (const Pellum* p : m_creatures) n += !p->IsResting();
        return n;
    }
    std::vector<float> Impulses() const
    {
        std::vector<float> all;
        // Three floats per creature, in the order they were added, so two runs can be compared
        // element by element.
        for (Pellum* p : m_creatures) all.insert(all.end(), p->GetVelocity(), p->GetVelocity() + 3);
        return all;
    }
    std::optional<PellumMan> m_pellums;
    std::vector<Pellum*> m_creatures;
    QimPtr<ActivityMan> m_activities;
};

TEST_F(EarthquakeJolts, TwoRestingPellumsAreBothThrownUpwards)
{
    BaseBackground& bg = Built("Sport");
    Pellums(2);
    // The jolt draws from the logic random generator, so a fixed seed makes the throw repeatable.
    SeedLogicRandom(7);
    bg.ApplyEarthquakeJolt(65.0f);
    for (Pellum* pp : m_creatures) {
        Pellum& p = *pp;
        // The impulse is the velocity of a creature that was at rest.
        const float* v = p.GetVelocity();
        EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_BLASTED));
        EXPECT_NE(p.m_Rec.m_nActivity.v, -1) << "the blast holds the turn";
        // The logic's fast sine and cosine are good to about a thousandth.
        EXPECT_NEAR(std::hypot(v[0], v[1]), 65.0f, 0.1f);
        EXPECT_GE(v[1], 0.0f) << "within 90 degrees of straight up";
        EXPECT_EQ(v[2], 0.0f);
    }
    // One activity for each creature thrown.
    EXPECT_EQ(m_activities->GetActivityCount(), 2);
}

TEST_F(EarthquakeJolts, AtMostSixAreAirborneAndOutOfPlayOnesStay)
{
    struct Case {
        uint32_t pellums, airborne, outOfPlay;
        uint32_t airborneAfter;
    };
    // Ten: six in the air. Three already flying: three more. Of two, one out of play: the
    // target of two is never reached and the picks give up.
    const Case cases[] = {{10, 0, 0, 6}, {10, 3, 0, 6}, {10, 6, 0, 6}, {2, 0, 1, 1}};
    BaseBackground& bg = Built("Sport");
    for (const Case& c : cases) {
        Pellums(c.pellums, c.airborne);
        // Taken from the end of the list, opposite the flying ones at its start; in the last case
        // this is index 1.
        for (uint32_t i = 0; i < c.outOfPlay; ++i) m_creatures[c.pellums - 1 - i]->ClearFlags(PF_ACTIVE);
        SeedLogicRandom(11);
        bg.ApplyEarthquakeJolt(65.0f);
        EXPECT_EQ(Airborne(), c.airborneAfter) << c.pellums << " " << c.airborne;
        for (uint32_t i = 0; i < c.outOfPlay; ++i)
            EXPECT_EQ(m_creatures[c.pellums - 1 - i]->GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    }
}

TEST_F(EarthquakeJolts, OneSeedGivesTheSameImpulsesOnEveryRun)
{
    BaseBackground& bg = Built("Sport");
    std::vector<float> runs[2];
    for (std::vector<float>& run : runs) {
        // Fresh creatures for each run, all at rest, since velocities left over from the run
        // before would spoil the comparison.
        Pellums(10);
        SeedLogicRandom(0x1234);
        bg.ApplyEarthquakeJolt(65.0f);
        run = Impulses();
    }
    EXPECT_EQ(runs[0], runs[1]);
    Pellums(10);
    // A neighbouring seed has to give other impulses; without this check, a jolt that ignored the
    // generator would pass.
    SeedLogicRandom(0x1235);
    bg.ApplyEarthquakeJolt(65.0f);
    EXPECT_NE(Impulses(), runs[0]);
}

}  // namespace
