// The creature model "frimbo" and the creature manager's three models as the content build makes
// them: every clip the creature code looks up by name, the state-machine timings its clip
// lengths give, the nodes the code dresses and tilts, the team skin with its hat on the test
// pbuffer, and a few poses saved as pictures beside the frame gallery's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/particles/ParticleViewer.h"
#include "src/app/BaseTask.h"
#include "src/app/Message.h"
#include "tests/tools/bundle/ModelGlTest.h"

namespace {

namespace fs = std::filesystem;

// The clips of the creature code, in the order it looks them up: the base pose, the walk clips
// by slope and near the water, the movement clips, the body's weapon clips (draw, aim, hold and
// fire of each weapon kind that has them), the surrender and parachute clips, the body's clips
// of the held models, drowning, the idle clips, and the front end's talk and victory dances.
const std::vector<std::vector<const char*>> kClipLists = {
    {"Base"},
    {"WalkD6", "WalkD5", "WalkD4", "WalkD3", "WalkD2", "WalkD1", "Walk", "WalkU1", "WalkU2", "WalkU3", "WalkU4", "WalkU5", "WalkU6",
     "WalkShallow"},
    {"JumpStart", "Jump", "Backflip", "Turn", "Fall1", "Fall2", "Fall3", "Fall4", "Recover", "RecoverFront", "RecoverBack", "Blastflight",
     "Skid", "Win", "KamikazeStart", "KamikazeFly", "SwingNinjarope", "Die", "FireJetpack", "TurnJetpack", "FireDrill"},
    {"Draw", "Aim", "DrawDynamite", "HoldDynamite", "DrawAirstrike", "HoldAirstrike", "DrawFirepunch", "HoldFirepunch", "FireFirepunch",
     "DrawDragonball", "HoldDragonball", "FireDragonball", "DrawProd", "HoldProd", "FireProd", "DrawBlowtorch", "FireBlowtorch",
     "DrawLandmine", "HoldLandmine", "DrawSheep", "HoldSheep", "DrawKamikaze", "HoldKamikaze", "DrawSentry", "HoldSentry", "FireSentry",
     "DrawFerret", "HoldFerret", "DrawTermite", "HoldTermite", "DrawBaseballBat", "FireBaseballBat", "DrawBuffalo", "HoldBuffalo",
     "FireBuffalo", "DrawMagnet", "HoldMagnet", "FireMagnet"},
    {"FireSurrender", "FireParachuteStart", "FireParachuteLoop", "FireParachuteEnd"},
    {"DrawNinjarope", "AimNinjarope", "DrawGirder", "HoldGirder", "DrawTeleport", "HoldTeleport", "DrawSkipGo", "HoldSkipGo",
     "DrawSurrender", "HoldSurrender", "DrawDrill", "HoldDrill"},
    {"Drown", "Sink"},
    {"LookBackDown", "LookBackMid", "LookBackUp", "LookFwdDown", "LookFwdUp", "Juggle", "Moustache", "EatDirt", "Dance", "Daft", "Bored",
     "Sleep", "Sneeze", "ScratchHead", "LookPlayer", "InflateHead", "CleanBrows", "EyeThrob", "Attention", "Quizzical", "Wave", "Taunt",
     "SoreHead", "SadShakeHead", "Doh", "Breathe", "LowHealth", "Cough", "LookAround"},
    {"Talk", "Win2", "Win3", "Win4", "Win5", "Win6", "Win7", "Win8"},
};

const char* const kThoughts[] = {"QuestionMark", "BewareCliff", "BewareWater", "BewareMine", "BewareBarrel", "SeeCrate",
                                 "DestroyLand",  "SeekCover",   "ShowOff",     "Revenge",    "HitBarrel",    "KnockOnMine",
                                 "KillEnemy",    "Drown",       "Multikill",   "Alert"};

// Points of the model in its base pose (units, the feet at the origin, facing -x), worked out from
// the rig and the skin picture (content/addons/SkinSmall.json):
// - the body part spans x -0.6 to 0.6 and y 0 to 2 over the skin's pixels 64 to 112 and 0 to 80
//   from the top, so (0.3, 1.25) shows skin pixel (100, 30), inside the body's fill;
// - "tail2" spans x 0.2 to 1.2 and y 0 to 0.5 over pixels 0 to 48 and 64 to 88, so (0.825,
//   0.229) shows pixel (30, 77), inside its fill; turned clockwise by 1.2 about its joint
//   (0.35, 0.25) that pixel lands at (0.5026, -0.2003), and its outline ("tail2_ol", untouched)
//   shows where it was;
// - "Hat1" spans x -1 to 0.5 and y 2.55 to 4.05 over the hat region (pixels 128 to 256 and 0 to
//   128), so (-0.25, 2.878) shows hat pixel (64, 100), in the brim of content/addons/Hat.json.
struct Point {
    float x, y;
};
constexpr Point kBody = {0.3f, 1.25f}, kTail = {0.825f, 0.229f}, kTurnedTail = {0.5026f, -0.2003f}, kHatBrim = {-0.25f, 2.878f};
// The rig's own colours and the skin colours of the content build (content/CMakeLists.txt):
// skin 3 has the body 230, 140, 40; the poisoned skin 120, 200, 40; hat n has the colour
// ((67 n) mod 176 + 48, (131 n) mod 176 + 48, (29 n) mod 176 + 48), for 35 (105, 57, 183).
const Rgba kRigBody = {230, 120, 170, 255}, kOutline = {40, 28, 24, 255}, kSkin3 = {230, 140, 40, 255}, kPoison = {120, 200, 40, 255},
           kHat35 = {105, 57, 183, 255}, kGrey = {51, 51, 51, 255};

class CreatureModelGl : public ModelGlTest {
protected:
    void SetUp() override
    {
        ModelGlTest::SetUp();
        if (HasFatalFailure()) return;
        LoadBuiltBundle("SuperBundle");
    }
    // The colour drawn at the model point: the model at scale 1 moved so that the point lies at
    // the centre of pixel (4, 4), 0.25 units a pixel.
    Rgba ColourAt(Point p)
    {
        const XMath::XVector3f at = {0.125f - p.x, 0.125f - p.y, 0.0f};
        mesh->GetInstance()->SetPosition(&at, 0);
        Render();
        return ReadPixel(4, 4);
    }
    XPaperClipInstance* Paper() { return mesh->GetInstance()->GetPaperClipInstance(); }
};

// Through the mesh entity, as the creature's set-up reads the model: every clip found, "Base"
// as clip 0, the four timings from the clip lengths (take-off "JumpStart" / 0.9375, turn-around
// "Turn" / 20, jetpack turn "TurnJetpack", recovery "Recover", in ms) and the named nodes.
TEST_F(CreatureModelGl, TheCreatureHasEveryClipTheCodeLooksUpAndItsTimings)
{
    LoadModel("frimbo");
    ASSERT_TRUE(mesh->GetInstance()->IsPaper());
    std::vector<std::string> names;
    for (const auto& list : kClipLists)
        for (const char* name : list) {
            EXPECT_NE(mesh->FindAnim(name), BaseMesh::kNoAnim) << name;
            names.push_back(name);
        }
    EXPECT_EQ(mesh->FindAnim("Base"), 0);
    EXPECT_EQ(mesh->GetInstance()->GetAnimCount(), names.size()) << "no clip beyond the lists";
    for (size_t c = 0; c < names.size(); ++c) EXPECT_EQ(mesh->GetInstance()->GetAnimName(static_cast<uint32_t>(c)), names[c]);

    const auto ms = [&](const char* clip, float speed) {
        return static_cast<uint32_t>(mesh->GetAnimLength(mesh->FindAnim(clip)) / speed * 1000.0f);
    };
    EXPECT_EQ(ms("JumpStart", 0.9375f), 300u);
    EXPECT_EQ(ms("Turn", 20.0f), 150u);
    EXPECT_EQ(ms("TurnJetpack", 1.0f), 250u);
    EXPECT_EQ(ms("Recover", 1.0f), 500u);
    // The held poses stay inside their clips; the look mode's durations do not wrap.
    EXPECT_GE(ms("Aim", 1.0f), 1000u);
    EXPECT_GE(ms("AimNinjarope", 1.0f), 2500u);
    EXPECT_GE(ms("LookAround", 1.0f), 2000u);
    EXPECT_LE(ms("Die", 1.0f), 2000u);
    for (const char* look : {"LookBackDown", "LookBackMid", "LookBackUp", "LookFwdDown", "LookFwdUp", "Breathe", "LowHealth"})
        EXPECT_GT(ms(look, 1.0f), 1000u) << look;

    for (const char* node : {"Hat1", "tail2", "tail2_ol", "tail3", "tail3_ol", "hand_near", "hand_far"})
        EXPECT_GE(mesh->GetInstance()->FindPaperNode(node), 0) << node;
    EXPECT_EQ(mesh->GetInstance()->FindPaperNode("HatLocator"), -1) << "the hat is painted into the skin";
}

TEST_F(CreatureModelGl, TheManagersModelsHaveTheirClips)
{
    LoadBuiltBundle("GameBundle");
    LoadModel("ThinkBubble");
    EXPECT_EQ(mesh->FindAnim("Think"), 0);
    LoadModel("DeathPlunger");
    ASSERT_EQ(mesh->FindAnim("Die"), 0);
    EXPECT_LE(mesh->GetAnimLength(0), 2.0f) << "the plunger is let go 2 s after the death starts";
    LoadModel("Thoughts1");
    ASSERT_EQ(mesh->GetInstance()->GetAnimCount(), 16u);
    for (uint32_t k = 0; k < 16; ++k) EXPECT_STREQ(mesh->GetInstance()->GetAnimName(k), kThoughts[k]);
}

// The particle viewer stands the creature before its camera, with all its clips to step through.
TEST_F(CreatureModelGl, TheParticleViewerShowsTheCreatureWithItsClips)
{
    QimPtr<ParticleViewer> viewer(static_cast<ParticleViewer*>(CreateTask(CLSID_ParticleViewer)));
    ASSERT_TRUE(viewer);
    TaskBirthMessage birth(1);
    ASSERT_EQ(viewer->HandleMessage(&birth), S_OK);
    ASSERT_TRUE(viewer->GetModel() && viewer->GetModel()->IsLoaded());
    EXPECT_STREQ(viewer->GetModel()->GetName(), "frimbo");
    EXPECT_EQ(viewer->GetAnimCount(), 129u);
}

// The node overrides of the tilt on slopes act on "tail2" alone: it turns about its joint, and
// its outline stays where it was.
TEST_F(CreatureModelGl, ANodeOverrideOnTheTailMovesThatPart)
{
    LoadModel("frimbo");
    ExpectNear(ColourAt(kTail), kRigBody, "the tail in the base pose");
    ExpectNear(ColourAt(kTurnedTail), kGrey, "nothing below the ground");
    const int32_t tail = mesh->GetInstance()->FindPaperNode("tail2");
    ASSERT_GE(tail, 0);
    ASSERT_EQ(Paper()->SetNodeOverride(static_cast<uint32_t>(tail), 1, 0xFFFFFFFFu, 0.0f, 0.0f, 1.2f), S_OK);
    mesh->PlayAnim(0, 0, false, 0.0f, 0.0f);
    mesh->Update(0);
    ExpectNear(ColourAt(kTail), kOutline, "the outline where the tail was");
    ExpectNear(ColourAt(kTurnedTail), kRigBody, "the tail turned down");
}

// The team skin of slot 1 with skin 3 and hat 35 dresses the creature: the skin on the body and
// the hat over "Hat1"; poisoned, the poisoned picture with the same hat.
TEST_F(CreatureModelGl, TheTeamSkinAndItsHatDressTheCreature)
{
    LoadBuiltBundle("Startup");
    SetDeviceType(5);
    const std::string oldPrefix = GetResourceFolderPrefix();
    SetResourceFolderPrefix((folders.Game() + "/").c_str());
    fs::create_directories(folders.Game() + "/PellumAddons");
    for (const char* picture : {"SkinSmall03", "PoisonSmallSkin", "hat035"})
        fs::copy_file(fs::path(QIM_CONTENT_DIR) / "PellumAddons" / (std::string(picture) + ".tga"),
                      fs::path(folders.Game()) / "PellumAddons" / (std::string(picture) + ".tga"));
    auto store = std::make_unique<GameDataMan>();
    LoadModel("frimbo");
    ExpectNear(ColourAt(kBody), kRigBody, "the rig's own picture");
    ExpectNear(ColourAt(kHatBrim), kRigBody, "the head under the rig's empty hat region");

    ASSERT_TRUE(store->BuildTeamSkin(35, 3, 1, mesh.get(), false));
    EXPECT_EQ(mesh->GetTextureOverride(), store->GetTeamSkinShader(1).get());
    ExpectNear(ColourAt(kBody), kSkin3, "skin 3 on the body");
    ExpectNear(ColourAt(kHatBrim), kHat35, "hat 35 over Hat1");

    ASSERT_TRUE(store->BuildTeamSkin(35, 3, 1, mesh.get(), true));
    EXPECT_EQ(mesh->GetTextureOverride(), store->GetTeamSkinShader(5).get());
    ExpectNear(ColourAt(kBody), kPoison, "the poisoned picture");
    ExpectNear(ColourAt(kHatBrim), kHat35, "the hat on the poisoned skin");
    store.reset();
    SetResourceFolderPrefix(oldPrefix.c_str());
}

// Poses of the creature drawn 128 x 128 pixels (x -2.2 to 2.2, y -0.3 to 4.1 of the model),
// tile by tile through the small surface, and saved beside the frame gallery's pictures, to be
// looked at: each is upright and whole, the creature inside the picture with clear edges all
// round, and the body's fill where the base pose has it wherever the body stands still.
class CreaturePictures : public CreatureModelGl {
protected:
    // The picture of the clip at the frame (1/32 s each), rows from the top: the model drawn at
    // 32 / 4.4 with its point (0, 1.9) at the picture's middle.
    std::vector<uint8_t> Pose(const char* pClip, uint32_t frame)
    {
        mesh->PlayAnim(mesh->FindAnim(pClip), 0, false, 0.0f, 0.0f);
        mesh->SetAnimTime(true, (static_cast<float>(frame) + 0.5f) / 32.0f);
        mesh->Update(0);
        return DrawTiles({{mesh.get(), 0.0f}}, 2.0f * kTiles / 4.4f, 1.9f);
    }
};

TEST_F(CreaturePictures, PosesAreUprightAndWhole)
{
    LoadModel("frimbo");
    const struct {
        const char* clip;
        uint32_t frame;
        bool bodyStill;
    } poses[] = {{"Base", 0, true},     {"Breathe", 24, false}, {"Walk", 4, false},     {"JumpStart", 4, false},
                 {"Aim", 16, true},     {"HoldAirstrike", 0, true}, {"LookAround", 16, true}, {"Die", 40, false},
                 {"Talk", 0, true},     {"Win4", 8, true},      {"Sleep", 30, false},   {"AimNinjarope", 64, true}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.clip);
        const std::vector<uint8_t> picture = Pose(pose.clip, pose.frame);
        SavePicture(picture, std::string("creature-") + pose.clip + ".png");
        int drawn = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
                const bool clear = At(picture, x, y) == kGrey;
                drawn += !clear;
                EXPECT_TRUE(clear || !edge) << "cut at " << x << "," << y;
            }
        // The creature covers some 6 to 30 % of the picture.
        EXPECT_GT(drawn, kSide * kSide * 6 / 100);
        EXPECT_LT(drawn, kSide * kSide * 30 / 100);
        // Model (0.3, 1.25) is pixel ((0.3 + 2.2) / 4.4 x 128, (4.1 - 1.25) / 4.4 x 128) = (72.7, 82.9).
        if (pose.bodyStill) ExpectNear(At(picture, 72, 82), kRigBody, "the body's fill");
    }
}

}  // namespace
