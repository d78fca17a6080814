// The held models of the weapon kinds as the content build makes them, read through the mesh
// entity as the held weapon reads them: the model of each kind, its draw, aim and hold clips, the
// nodes it tints and aims from, and every clip's length against the clip-length table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/ModelGlTest.h"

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

class WeaponModelGl : public ModelGlTest {
protected:
    void SetUp() override
    {
        ModelGlTest::SetUp();
        if (HasFatalFailure()) return;
        LoadBuiltBundle("GameBundle");
    }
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
    }
    LoadModel("SentrygunHeld");
    EXPECT_GE(mesh->GetInstance()->FindPaperNode("colour2"), 0);
    // The uzi and the shotgun are held past the end of their aim clips while firing.
    for (const char* model : {"UziHeld", "ShotgunHeld"}) {
        LoadModel(model);
        EXPECT_LE(mesh->GetAnimLength(mesh->FindAnim("Aim")), 3.0f) << model;
    }
}

// The lengths of the held models' clips, from the table the logic's timings are written in.
TEST_F(WeaponModelGl, EveryHeldClipHasTheLengthOfItsRow)
{
    std::ifstream in(QIM_CONTENT_SOURCE_DIR "/rules/clip_lengths.csv");
    std::set<std::string> held;
    for (const HeldKind& k : kKinds) held.insert(k.model);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string model, clip, frames, length;
        if (!std::getline(cells, model, ',') || !held.count(model)) continue;
        std::getline(cells, clip, ',');
        std::getline(cells, frames, ',');
        std::getline(cells, length, ',');
        LoadModel(model.c_str());
        const int32_t anim = mesh->FindAnim(clip.c_str());
        ASSERT_NE(anim, BaseMesh::kNoAnim) << model << " " << clip;
        EXPECT_EQ(mesh->GetAnimLength(anim), std::stof(length)) << model << " " << clip;
        ++rows;
    }
    EXPECT_EQ(rows, 50) << "the 26 models' draw, aim, hold and fire clips";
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

}  // namespace
