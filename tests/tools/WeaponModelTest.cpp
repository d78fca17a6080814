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
};

TEST_F(WeaponModelGl, EveryWeaponKindHoldsItsModelWithItsClipsHandsAndAimPoint)
{
    for (const HeldKind& k : kKinds) {
        SCOPED_TRACE(std::to_string(k.kind) + " " + k.model);
        LoadModel(k.model);
        for (const char* clip : {k.draw, k.aim, k.hold})
            if (*clip) EXPECT_NE(mesh->FindAnim(clip), BaseMesh::kNoAnim) << clip;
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
    EXPECT_GT(rows, 50);
}

}  // namespace
