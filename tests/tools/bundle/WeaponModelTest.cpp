// The weapon, animal and prop models as the content build makes them, read through the mesh
// entity as the held weapon and the rounds read them: the held model of each kind with its draw,
// aim and hold clips and the nodes it tints and aims from, its near hand in the creature's, every
// clip's length against the clip-length table, pictures of the held models in the creature's
// hands, and the node overrides of the sheep's cape and the sentry gun's team colour.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/bundle/ModelGlTest.h"

namespace {

// Kind, held model, draw, aim and hold clip of the weapon kinds that hold a model (empty: none).
struct HeldKind {
    int kind;
    const char *model, *draw, *aim, *hold;
};
const HeldKind kKinds[] = {
    {0, "BazookaHeld", "Draw", "", ""},
    {1, "HomingHeld", "Draw", "Aim", ""},
    {2, "GrenadeHeld", "Draw", "", ""},
    {3, "ClusterHeld", "Draw", "", ""},
    {4, "BananaHeld", "Draw", "Aim", ""},
    {5, "DynamiteHeld", "DrawDynamite", "", "HoldDynamite"},
    {6, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {7, "ShotgunHeld", "Draw", "Aim", ""},
    {8, "UziHeld", "Draw", "Aim", ""},
    {9, "FirepunchHeld", "DrawFirepunch", "", "HoldFirepunch"},
    {10, "DragonballHeld", "DrawDragonball", "", "HoldDragonball"},
    {12, "BlowtorchHeld", "DrawBlowtorch", "", ""},
    {13, "LandmineHeld", "DrawLandmine", "", "HoldLandmine"},
    {14, "SheepHeld", "DrawSheep", "", "HoldSheep"},
    {15, "KamikazeHeld", "DrawKamikaze", "", "HoldKamikaze"},
    {16, "AirStrikeHeld", "DrawAirstrike", "", ""},
    {17, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {18, "HolyHandGrenadeHeld", "Draw", "", ""},
    {19, "GasPumpHeld", "Draw", "Aim", ""},
    {20, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {21, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {22, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {23, "SentrygunHeld", "DrawSentry", "", "HoldSentry"},
    {25, "FerretHeld", "DrawFerret", "", "HoldFerret"},
    {26, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {27, "TermiteHeld", "DrawTermite", "", "HoldTermite"},
    {28, "BoomerangHeld", "Draw", "Aim", ""},
    {29, "BaseballBatHeld", "DrawBaseballBat", "Aim", ""},
    {30, "SheepHeld", "DrawSheep", "", "HoldSheep"},
    {31, "PetrolbombHeld", "Draw", "Aim", ""},
    {33, "BuffaloHeld", "DrawBuffalo", "", "HoldBuffalo"},
    {34, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {35, "AirStrikeHeld", "DrawAirstrike", "", "HoldAirstrike"},
    {36, "RedMagnetHeld", "DrawMagnet", "", "HoldMagnet"},
    {36, "BlueMagnetHeld", "DrawMagnet", "", "HoldMagnet"},
};

// The surface's clear colour, where nothing is drawn.
constexpr Rgba kClearGrey = {51, 51, 51, 255};

class WeaponModelGl : public ModelGlTest {
protected:
    void SetUp() override
    {
        ModelGlTest::SetUp();
        if (HasFatalFailure()) return;
        LoadBuiltBundle("GameBundle");
    }
    // The held models in front of the creature, as the weapons' scene is in front of the
    // creatures' in play.
    int32_t LayerCount() const override { return 2; }
    // Where the node stands, in model units, with the clip held at the time.
    XMath::XVector3f NodeAt(BaseMesh* pMesh, const char* pNode, const char* pClip, float time)
    {
        pMesh->PlayAnim(pMesh->FindAnim(pClip), 0, false, 0.0f, 0.0f);
        pMesh->SetAnimTime(true, time);
        pMesh->Update(0);
        EXPECT_EQ(resources->Update(0.0f), S_OK);
        XMath::XMatrix43f m;
        const int32_t node = pMesh->GetInstance()->FindPaperNode(pNode);
        EXPECT_GE(node, 0) << pNode;
        EXPECT_EQ(pMesh->GetInstance()->GetPaperClipInstance()->GetNodeTransform(static_cast<uint32_t>(node), &m), S_OK);
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
};

TEST_F(WeaponModelGl, EveryWeaponKindHoldsItsModelWithItsClipsHandsAndAimPoint)
{
    for (const HeldKind& k : kKinds) {
        SCOPED_TRACE(std::to_string(k.kind) + " " + k.model);
        LoadModel(k.model);
        for (const char* clip : {k.draw, k.aim, k.hold}) {
            if (*clip) {
                EXPECT_NE(mesh->FindAnim(clip), BaseMesh::kNoAnim) << clip;
            }
        }
        for (const char* node : {"Hand1", "Hand2", "hand_near"}) EXPECT_GE(mesh->GetInstance()->FindPaperNode(node), 0) << node;
        // The aim point lies inside the drawn model where the draw clip ends.
        const XMath::XVector3f p = NodeAt(mesh.get(), "hand_near", k.draw, 15.5f / 32.0f);
        const XMFArray<XMath::XCoord3f>& drawn = mesh->GetInstance()->GetPaperClipInstance()->GetPositions()->GetElements();
        ASSERT_GT(drawn.GetCount(), 0u);
        float low[2] = {drawn[0].x, drawn[0].y}, high[2] = {drawn[0].x, drawn[0].y};
        for (uint32_t v = 1; v < drawn.GetCount(); ++v) {
            low[0] = std::min(low[0], drawn[v].x), high[0] = std::max(high[0], drawn[v].x);
            low[1] = std::min(low[1], drawn[v].y), high[1] = std::max(high[1], drawn[v].y);
        }
        EXPECT_TRUE(p.x > low[0] && p.x < high[0] && p.y > low[1] && p.y < high[1]) << p.x << ", " << p.y;
        // Aimed straight down (blend 0) and straight up (blend 2) the weapon is in other places.
        if (*k.aim) {
            const float length = mesh->GetAnimLength(mesh->FindAnim(k.aim));
            const XMath::XVector3f down = NodeAt(mesh.get(), "hand_near", k.aim, 0.0f), up = NodeAt(mesh.get(), "hand_near", k.aim, length);
            EXPECT_GT(std::fabs(up.y - down.y) + std::fabs(up.x - down.x), 0.5f);
        }
    }
    LoadModel("SentrygunHeld");
    EXPECT_GE(mesh->GetInstance()->FindPaperNode("colour2"), 0);
    // The uzi and the shotgun are held past the end of their aim clips while firing.
    for (const char* model : {"UziHeld", "ShotgunHeld"}) {
        LoadModel(model);
        EXPECT_LE(mesh->GetAnimLength(mesh->FindAnim("Aim")), 3.0f) << model;
    }
}

// The lengths of the clips of every cut-out model of "GameBundle.bdl", read through the mesh
// entity from the built bundle, against the table the logic's timings are written in: each row
// of such a model found at its length (and the held models' 50 draw, aim, hold and fire clips
// among them).
TEST_F(WeaponModelGl, EveryClipOfTheMatchModelsHasTheLengthOfItsRow)
{
    std::ifstream manifestIn(QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json");
    const nlohmann::json manifest = nlohmann::json::parse(manifestIn);
    std::set<std::string> models;
    for (const nlohmann::json& bundle : manifest["Bundles"])
        if (bundle["File"] == "GameBundle.bdl")
            for (const nlohmann::json& entry : bundle["Descriptors"])
                if (entry.contains("CutOut")) models.insert(entry["ResourceId"].get<std::string>());
    std::set<std::string> held;
    for (const HeldKind& k : kKinds) held.insert(k.model);
    std::ifstream in(QIM_CONTENT_SOURCE_DIR "/rules/clip_lengths.csv");
    std::string line;
    int rows = 0, heldRows = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string model, clip, frames, length;
        if (!std::getline(cells, model, ',') || !models.count(model)) continue;
        std::getline(cells, clip, ',');
        std::getline(cells, frames, ',');
        std::getline(cells, length, ',');
        LoadModel(model.c_str());
        const int32_t anim = mesh->FindAnim(clip.c_str());
        ASSERT_NE(anim, BaseMesh::kNoAnim) << model << " " << clip;
        EXPECT_EQ(mesh->GetAnimLength(anim), std::stof(length)) << model << " " << clip;
        ++rows;
        heldRows += held.count(model) != 0;
    }
    EXPECT_EQ(heldRows, 50) << "the 26 held models' draw, aim, hold and fire clips";
    EXPECT_GT(rows, 120) << "the weapon, animal and prop models have some 130 rows";
}

// The held model's "hand_near" lies where the creature's own near hand is, in the aim poses (both
// clips held at blend x length / 2, as the held weapon and the creature hold them) and at the end
// of the draw clips and through the hold clips; a model of a raised firing origin is drawn 2.5
// units (1.5 a model unit) higher, so its hand lies that much lower in its own space.
TEST_F(WeaponModelGl, TheHeldModelsHandLiesInTheCreaturesHand)
{
    LoadBuiltBundle("SuperBundle");
    LoadModel("frimbo");
    QimPtr<BaseMesh> body = mesh;
    const float raised = 2.5f / 1.5f;
    struct Case {
        const char* model;
        bool raised;
    };
    for (const Case c : {Case{"HomingHeld", true}, Case{"BananaHeld", true}, Case{"ShotgunHeld", true}, Case{"UziHeld", true},
                         Case{"GasPumpHeld", false}, Case{"BoomerangHeld", false}, Case{"BaseballBatHeld", false},
                         Case{"PetrolbombHeld", true}}) {
        LoadModel(c.model);
        const float heldLength = mesh->GetAnimLength(mesh->FindAnim("Aim")), bodyLength = body->GetAnimLength(body->FindAnim("Aim"));
        for (float blend : {0.0f, 0.5f, 1.0f, 1.5f, 1.9f}) {
            SCOPED_TRACE(std::string(c.model) + " at blend " + std::to_string(blend));
            const XMath::XVector3f held = NodeAt(mesh.get(), "hand_near", "Aim", blend * heldLength * 0.5f);
            const XMath::XVector3f hand = NodeAt(body.get(), "hand_near", "Aim", blend * bodyLength * 0.5f);
            EXPECT_NEAR(held.x, hand.x, 0.08f);
            EXPECT_NEAR(held.y + (c.raised ? raised : 0.0f), hand.y, 0.08f);
        }
        // The aim turns the weapon: straight down and straight up (blend 0 and 1.9, short of the
        // uzi's and the shotgun's firing frame) are different poses, the hand 0.72 x 2 x sin 81
        // degrees higher.
        const XMath::XVector3f down = NodeAt(mesh.get(), "hand_near", "Aim", 0.0f);
        const XMath::XVector3f up = NodeAt(mesh.get(), "hand_near", "Aim", 1.9f * heldLength * 0.5f);
        EXPECT_GT(up.y - down.y, 1.35f) << c.model;
    }
    // The held poses: where the draw clip ends and the hold clip holds.
    const struct {
        const char *model, *draw, *hold;
    } held[] = {{"DynamiteHeld", "DrawDynamite", "HoldDynamite"}, {"AirStrikeHeld", "DrawAirstrike", "HoldAirstrike"},
                {"DragonballHeld", "DrawDragonball", "HoldDragonball"}, {"LandmineHeld", "DrawLandmine", "HoldLandmine"},
                {"SheepHeld", "DrawSheep", "HoldSheep"}, {"KamikazeHeld", "DrawKamikaze", "HoldKamikaze"},
                {"SentrygunHeld", "DrawSentry", "HoldSentry"}, {"FerretHeld", "DrawFerret", "HoldFerret"},
                {"TermiteHeld", "DrawTermite", "HoldTermite"}, {"BuffaloHeld", "DrawBuffalo", "HoldBuffalo"},
                {"RedMagnetHeld", "DrawMagnet", "HoldMagnet"}, {"BlueMagnetHeld", "DrawMagnet", "HoldMagnet"},
                {"BlowtorchHeld", "DrawBlowtorch", nullptr}};
    for (const auto& h : held) {
        SCOPED_TRACE(h.model);
        LoadModel(h.model);
        const float dy = std::string(h.model) == "BlowtorchHeld" ? raised : 0.0f;
        const XMath::XVector3f drawn = NodeAt(mesh.get(), "hand_near", h.draw, 15.5f / 32.0f);
        const XMath::XVector3f hand = NodeAt(body.get(), "hand_near", h.draw, 15.5f / 32.0f);
        EXPECT_NEAR(drawn.x, hand.x, 0.08f);
        EXPECT_NEAR(drawn.y + dy, hand.y, 0.08f);
        if (!h.hold) continue;
        for (float t : {0.0f, 0.25f, 0.45f}) {
            const XMath::XVector3f holding = NodeAt(mesh.get(), "hand_near", h.hold, t);
            const XMath::XVector3f bodyHand = NodeAt(body.get(), "hand_near", h.hold, t);
            EXPECT_NEAR(holding.x, bodyHand.x, 0.08f) << t;
            EXPECT_NEAR(holding.y + dy, bodyHand.y, 0.08f) << t;
        }
    }
}

// The held models in the creature's hands, drawn 128 x 128 pixels over the creature in the pose
// of the same name (x -3 to 3, y -1.1 to 4.9 of the model)
// and saved beside the frame gallery's pictures, to be looked at: each whole inside the picture,
// and the weapon showing (the picture differs from the creature's alone).
TEST_F(WeaponModelGl, TheHeldModelsInTheCreaturesHandsAreWhole)
{
    LoadBuiltBundle("SuperBundle");
    LoadModel("frimbo");
    QimPtr<BaseMesh> body = mesh;
    const float scale = 2.0f * kTiles / 6.0f, raised = 2.5f / 1.5f;
    const auto pose = [](BaseMesh* pMesh, const char* pClip, uint32_t frame) {
        pMesh->PlayAnim(pMesh->FindAnim(pClip), 0, false, 0.0f, 0.0f);
        pMesh->SetAnimTime(true, (static_cast<float>(frame) + 0.5f) / 32.0f);
        pMesh->Update(0);
    };
    const struct {
        const char *model, *clip;
        uint32_t frame;
        bool raised;
    } shots[] = {{"BazookaHeld", "Draw", 15, true},          {"HomingHeld", "Aim", 24, true},
                 {"UziHeld", "Aim", 16, true},               {"UziHeld", "Aim", 33, true},
                 {"ShotgunHeld", "Aim", 10, true},           {"AirStrikeHeld", "HoldAirstrike", 0, false},
                 {"DynamiteHeld", "HoldDynamite", 0, false}, {"SentrygunHeld", "HoldSentry", 0, false},
                 {"KamikazeHeld", "HoldKamikaze", 0, false}, {"RedMagnetHeld", "HoldMagnet", 0, false},
                 {"SheepHeld", "HoldSheep", 0, false},       {"BaseballBatHeld", "FireBaseballBat", 6, false},
                 {"BlowtorchHeld", "FireBlowtorch", 2, true}, {"DragonballHeld", "HoldDragonball", 4, false}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(std::string(shot.model) + " " + shot.clip);
        pose(body.get(), shot.clip, std::min(shot.frame, 32u));
        const std::vector<uint8_t> alone = DrawTiles({{body.get(), 0.0f}}, scale, 1.9f);
        LoadModel(shot.model, 1);
        pose(mesh.get(), shot.clip, shot.frame);
        const std::vector<uint8_t> picture = DrawTiles({{body.get(), 0.0f}, {mesh.get(), shot.raised ? raised : 0.0f}}, scale, 1.9f);
        SavePicture(picture, std::string("held-") + shot.model + "-" + shot.clip + "-" + std::to_string(shot.frame) + ".png");
        int changed = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
                EXPECT_TRUE(!edge || At(picture, x, y) == kClearGrey) << "cut at " << x << "," << y;
                changed += At(picture, x, y) != At(alone, x, y);
            }
        EXPECT_GT(changed, 60) << "the weapon shows";
        mesh = nullptr;
    }
}

// The sheep's "Cape" turns about its joint under a rotation override (the flying sheep's cape
// swing, 0.12217305 rad), the body staying put; the team colour on "colour2" of the sentry gun's
// top and of the held sentry gun tints the white patch. Both drawn at 29 pixels a unit with the
// model's origin at the picture's middle.
TEST_F(WeaponModelGl, NodeOverridesTurnTheCapeAndTintTheSentryGun)
{
    const float scale = 2.0f * kTiles / 4.4f;
    LoadModel("Sheep");
    mesh->PlayAnim(mesh->FindAnim("Run"), 0, false, 0.0f, 0.0f);
    mesh->SetAnimTime(true, 0.0f);
    mesh->Update(0);
    const std::vector<uint8_t> still = DrawTiles({{mesh.get(), 0.0f}}, scale, 0.0f);
    XPaperClipInstance* paper = mesh->GetInstance()->GetPaperClipInstance();
    const int32_t cape = mesh->GetInstance()->FindPaperNode("Cape");
    ASSERT_GE(cape, 0);
    ASSERT_EQ(paper->SetNodeOverride(static_cast<uint32_t>(cape), 1, 0xFFFFFFFFu, 0.0f, 0.0f, 0.12217305f), S_OK);
    const std::vector<uint8_t> swung = DrawTiles({{mesh.get(), 0.0f}}, scale, 0.0f);
    SavePicture(swung, "sheep-cape.png");
    int changed = 0;
    for (size_t i = 0; i < still.size(); i += 4) changed += std::memcmp(&still[i], &swung[i], 4) != 0;
    EXPECT_GT(changed, 20) << "the cape turned";
    // The sheep's body, (0.2, -0.2) of the model: pixel (64 + 29 x 0.2, 64 + 29 x 0.2) = (69.8, 69.8).
    EXPECT_EQ(At(swung, 69, 69), At(still, 69, 69));
    EXPECT_NE(At(still, 69, 69), kClearGrey);

    // The top's patch covers its origin; the held gun's sits 0.1 to 0.3 units right of and above
    // the hand, in the hold pose at (-0.9, 0.8): model point (-0.7, 0.95), pixel (43.6, 36.5).
    const struct {
        const char *model, *clip;
        float middle;
        int x, y;
    } guns[] = {{"SentryGunTop", "SGActive", 0.0f, 64, 64}, {"SentrygunHeld", "HoldSentry", 0.0f, 43, 36}};
    for (const auto& gun : guns) {
        SCOPED_TRACE(gun.model);
        mesh = nullptr;
        LoadModel(gun.model);
        mesh->PlayAnim(mesh->FindAnim(gun.clip), 0, false, 0.0f, 0.0f);
        mesh->SetAnimTime(true, 0.0f);
        mesh->Update(0);
        const std::vector<uint8_t> white = DrawTiles({{mesh.get(), 0.0f}}, scale, gun.middle);
        ExpectNear(At(white, gun.x, gun.y), {255, 255, 255, 255}, "the untinted patch");
        const int32_t patch = mesh->GetInstance()->FindPaperNode("colour2");
        ASSERT_GE(patch, 0);
        // Red 200, green 40, blue 90: bytes red first.
        ASSERT_EQ(mesh->GetInstance()->GetPaperClipInstance()->SetNodeOverride(static_cast<uint32_t>(patch), 1, 0xFF5A28C8u, 0, 0, 0),
                  S_OK);
        const std::vector<uint8_t> tinted = DrawTiles({{mesh.get(), 0.0f}}, scale, gun.middle);
        SavePicture(tinted, std::string("tinted-") + gun.model + ".png");
        ExpectNear(At(tinted, gun.x, gun.y), {200, 40, 90, 255}, "the tinted patch");
    }
}

}  // namespace
