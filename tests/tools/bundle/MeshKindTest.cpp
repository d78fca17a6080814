// The bundle compiler's mesh kind: a model compiled from a mesh source loads through the
// graphical resource manager as a mesh, its clips play through the mesh entity (straight and
// stepped keys, in name order) and it draws its picture on the test pbuffer; sources it refuses
// name the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "game/app/GameModule.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/world/BaseMesh.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/render/RenderTest.h"
#include "tests/support/GlTest.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/tools/bundle/ModelGlTest.h"
#include "tests/tools/ToolEngineTest.h"
#include "tools/bundle/BundleCompiler.h"
#include "tools/bundle/MeshSource.h"

namespace {

namespace fs = std::filesystem;
using Rgba = std::array<uint8_t, 4>;

// A 4 x 4 picture: its top half red on the left and green on the right, its bottom half blue.
const char kPicture[] = R"({"width": 4, "height": 4, "shapes": [
    {"type": "rect", "left": 0, "top": 0, "right": 2, "bottom": 2, "colour": [255, 0, 0]},
    {"type": "rect", "left": 2, "top": 0, "right": 4, "bottom": 2, "colour": [0, 255, 0]},
    {"type": "rect", "left": 0, "top": 2, "right": 4, "bottom": 4, "colour": [0, 0, 255]}]})";

// "Board" shows the whole picture on the unit square below left of the origin; its child "Tag"
// shows the picture's green quarter on the half-unit square below right of the origin. "Slide"
// moves the board right by one unit, straight; "Hop" lifts the tag by 0.5 at 0.5 s and holds
// it; "Base", the idle pose the mesh entity always shows, keeps the tag where it stands (it
// moves nothing the other clips move, which would show the mean of the two).
const char kMesh[] = R"({"Picture": "pic.json",
  "Nodes": [
    {"Name": "Board", "Quads": [{"Rect": [-1, -1, 0, 0]}]},
    {"Name": "Tag", "Parent": "Board", "Translate": [0.5, 0, 0], "Quads": [{"Rect": [-0.5, -0.5, 0, 0], "Uv": [2, 0, 4, 2]}]}],
  "Clips": [
    {"Name": "Slide", "Length": 1, "Tracks": [{"Node": "Board", "Field": "Translate", "Axis": "x", "Keys": [[0, 0], [1, 1]]}]},
    {"Name": "Hop", "Length": 1, "Tracks": [{"Node": "Tag", "Field": "Translate", "Axis": "y", "Step": true,
                                              "Keys": [[0, 0], [0.5, 0.5], [1, 0.5]]}]},
    {"Name": "Base", "Length": 1, "Tracks": [{"Node": "Tag", "Field": "Translate", "Axis": "x", "Keys": [[0, 0.5]]}]}]})";

class MeshKindGl : public ModelGlTest {
protected:
    // The manifest of one mesh "Card" from the mesh source, compiled and loaded.
    void LoadCard(const std::string& entryExtras = "")
    {
        std::ofstream(m_dir / "pic.json") << kPicture;
        std::ofstream(m_dir / "card.json") << kMesh;
        const std::string manifest = R"({"BundleStrings": {"SceneNames": ["kSceneWorld"]}, "Bundles": [{"File": "M.bdl", "Descriptors": [
            {"Class": "XMeshDescriptor", "ResourceId": "Card", "Mesh": "card.json")" + entryExtras + "}]}]}";
        std::vector<CompiledFile> files;
        std::string error;
        ASSERT_TRUE(CompileBundles(manifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER})) << error;
        ASSERT_EQ(files.size(), 2u);
        ASSERT_EQ(resources->LoadBundleEx("M", files[1].bytes.data(), static_cast<uint32_t>(files[1].bytes.size())), S_OK);
        LoadModel("Card");
    }
    // The translation of the named node in the mesh's instance, after the resources' update
    // has written the clips into it.
    XMath::XVector3f At(const char* pNode)
    {
        EXPECT_EQ(resources->Update(0.0f), S_OK);
        auto* node = static_cast<XGroup*>(mesh->GetInstance()->FindNode(pNode));
        if (!node) {
            ADD_FAILURE() << "no node " << pNode;
            return {};
        }
        return static_cast<XTransform*>(node->GetCore())->GetTranslate();
    }
    static void ExpectRow(int y, std::initializer_list<Rgba> pixels, const char* what)
    {
        int x = 0;
        for (const Rgba& want : pixels) {
            const Rgba got = ReadPixel(x, y);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " at " << x << "," << y;
            ++x;
        }
    }

};

const Rgba kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255}, kGrey = {51, 51, 51, 255};

TEST_F(MeshKindGl, TheModelLoadsAsAMeshWithItsClipsInNameOrder)
{
    LoadCard(R"(, "Flags": 1, "SceneIndex": 0)");
    IXBaseResourceDescriptor* d = resources->FindDescriptor("Card");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKind(), static_cast<uint32_t>(kResourceMesh));
    EXPECT_EQ(static_cast<XMeshDescriptor*>(d)->GetFlags(), kMeshConstColour);
    EXPECT_EQ(mesh->FindAnim("Base"), 0);
    EXPECT_EQ(mesh->FindAnim("Hop"), 1);
    EXPECT_EQ(mesh->FindAnim("Slide"), 2);
    EXPECT_EQ(mesh->FindAnim("Spin"), BaseMesh::kNoAnim);
    EXPECT_EQ(mesh->GetAnimLength(2), 1.0f);
    EXPECT_EQ(mesh->GetInstance()->GetAnimCount(), 3u);
}

// Straight keys: a quarter of the way is a quarter of the distance; a stepped track holds each
// key's value up to the next; a clip that ends leaves its last frame.
TEST_F(MeshKindGl, ClipsPlayThroughTheMeshEntity)
{
    LoadCard();
    mesh->PlayAnim(mesh->FindAnim("Slide"), 0, false, 1.0f, 0.0f);
    mesh->Update(250);
    EXPECT_EQ(At("Board").x, 0.25f);
    mesh->Update(500);
    EXPECT_EQ(At("Board").x, 0.5f);
    mesh->Update(1000);
    EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
    EXPECT_EQ(At("Board").x, 1.0f);

    mesh->PlayAnim(mesh->FindAnim("Hop"), 1, false, 1.0f, 0.0f);
    mesh->Update(1400);
    EXPECT_EQ(At("Tag").y, 0.0f) << "held at the first key";
    EXPECT_EQ(At("Tag").x, 0.5f) << "the idle pose's";
    mesh->Update(1600);
    EXPECT_EQ(At("Tag").y, 0.5f);
}

// Pixel i spans -1 + 0.25 i to -1 + 0.25 (i + 1) both ways, row 0 at the bottom. The board
// covers pixels 0 to 3 both ways: the picture's red and green top half in rows 2 and 3, its
// blue in rows 0 and 1; the tag is green over pixels 4 and 5 of rows 2 and 3.
TEST_F(MeshKindGl, TheModelDrawsItsPictureAndTheClipMovesIt)
{
    LoadCard();
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectRow(3, {kRed, kRed, kGreen, kGreen, kGreen, kGreen, kGrey, kGrey}, "top half");
    ExpectRow(2, {kRed, kRed, kGreen, kGreen, kGreen, kGreen, kGrey, kGrey}, "top half");
    ExpectRow(0, {kBlue, kBlue, kBlue, kBlue, kGrey, kGrey, kGrey, kGrey}, "bottom half");
    ExpectRow(5, {kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey}, "above");

    // Half of "Slide": half a unit, two pixels, to the right, the tag with it.
    mesh->PlayAnim(mesh->FindAnim("Slide"), 0, false, 1.0f, 0.0f);
    mesh->Update(500);
    ASSERT_EQ(resources->Update(0.0f), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectRow(3, {kGrey, kGrey, kRed, kRed, kGreen, kGreen, kGreen, kGreen}, "moved");
    ExpectRow(1, {kGrey, kGrey, kBlue, kBlue, kBlue, kBlue, kGrey, kGrey}, "moved");
}

// The game's models in the built bundles, with the clips (by number) their users play.
TEST_F(MeshKindGl, TheGameModelsHaveTheClipsTheirUsersPlay)
{
    struct Model {
        std::string bundle, name;
        std::vector<std::string> clips;
    };
    std::vector<Model> models = {
        {"GameBundle", "newreticule", {"Touch"}},
        {"GameBundle", "Reticle", {"RetTarget"}},
        {"GameBundle", "BombsDropping", {"BombLeft", "BombRight", "BombsLeft", "BombsRight"}},
        {"GameBundle", "Replay", {"Replay"}},
        {"FrontEndBundle", "Logo", {"Idle", "Intro"}},
        {"FrontEndBundle", "MenuToBlack", {"Fade"}},
        {"FrontEndBundle", "Star", {"Spin"}},
        {"FrontEndBundle", "PromoLogo", {"Idle"}},
    };
    for (const char* theme : {"Manhattan", "Medieval", "Sport", "Construction", "Cheese", "England", "Warzone", "Arctic", "London",
                              "Hawaii", "Space", "Hell", "Jungle", "Vidar"}) {
        const std::string bundle = std::string(std::strcmp(theme, "Vidar") == 0 ? "Forts" : theme) + "Theme";
        for (const std::string& name : {std::string(theme), std::string(theme) + "HiFi"}) models.push_back({bundle, name, {"Idle", "SD", "SDLoop"}});
        if (!GameDataMan::IsClassicTheme(theme)) models.push_back({bundle, std::string("Splash_") + theme, {"Go"}});
    }
    std::set<std::string> loaded;
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        if (loaded.insert(m.bundle).second) {
            const std::string bytes = ReadFile(fs::path(QIM_CONTENT_DIR) / "Bundles" / (m.bundle + ".bdl"));
            ASSERT_EQ(resources->LoadBundleEx(m.bundle.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
        }
        QimPtr<IXResourceInstance> made;
        ASSERT_EQ(resources->CreateInstance(m.name.c_str(), made.Receive(), 0, 0), S_OK);
        ASSERT_EQ(made->GetKind(), static_cast<uint32_t>(kResourceMesh));
        auto* instance = static_cast<XMeshInstance*>(made.get());
        ASSERT_EQ(instance->GetAnimCount(), m.clips.size());
        for (uint32_t c = 0; c < m.clips.size(); ++c) EXPECT_EQ(std::string(instance->GetAnimName(c)), m.clips[c]);
    }
}

using MeshSourceTest = ToolEngineTest;

// Sources the compiler refuses, each with the place and the reason.
TEST_F(MeshSourceTest, RefusedSourcesNameTheirFault)
{
    const struct {
        const char* source;
        const char* reason;
    } cases[] = {
        {R"({"Node": []})", "the mesh source: unknown key \"Node\""},
        {R"({"Nodes": [{"Name": "A", "Quads": [{}]}]})", "node 0: quad 0 has no \"Rect\""},
        {R"({"Nodes": [{"Name": "A", "Quads": [{"Rect": [1, 0, 0, 1]}]}]})",
         "node 0: quad 0: \"Rect\" is not [left, bottom, right, top] of some size"},
        {R"({"Nodes": [{"Name": "A", "Quads": [{"Rect": [0, 0, 1, 1], "Uv": [0, 0, 1, 1]}]}]})",
         "node 0: quad 0: \"Uv\" without a \"Picture\""},
        {R"({"Nodes": [{"Name": "A", "Quads": [{"Rect": [0, 0, 1, 1], "Colour": [0, 0, 0, 256]}]}]})",
         "node 0: quad 0: \"Colour\"[3] is not a number from 0 to 255"},
        {R"({"Nodes": [{"Name": "A"}, {"Name": "A"}]})", "node 1: \"A\" names the model or an earlier node"},
        {R"({"Nodes": [{"Name": "M"}]})", "node 0: \"M\" names the model or an earlier node"},
        {R"({"Nodes": [{"Name": "A", "Parent": "B"}]})", "node 0: the parent \"B\" is not an earlier node"},
        {R"({"Nodes": [{"Name": "A|B"}]})", "node 0: \"Name\" \"A|B\" holds a '|' or a zero byte"},
        {R"({"Nodes": [{"Name": "A", "Scale": [1, 1]}]})", "node 0: \"Scale\" is not a list of 3 numbers"},
        {R"({"Clips": [{"Name": "C", "Length": 0}]})", "clip 0: \"Length\" is not a number from 0.001 to 65504"},
        {R"({"Clips": [{"Name": "C", "Length": 1, "Tracks": [{"Node": "A", "Field": "Translate", "Axis": "x", "Keys": [[0, 0]]}]}]})",
         "clip 0: track 0: no node \"A\""},
        {R"({"Nodes": [{"Name": "A"}], "Clips": [{"Name": "C", "Length": 1, "Tracks": [
            {"Node": "A", "Field": "Colour", "Axis": "x", "Keys": [[0, 0]]}]}]})",
         "clip 0: track 0: \"Field\" is not \"Translate\", \"Rotate\" or \"Scale\""},
        {R"({"Nodes": [{"Name": "A"}], "Clips": [{"Name": "C", "Length": 1, "Tracks": [
            {"Node": "A", "Field": "Scale", "Axis": "w", "Keys": [[0, 0]]}]}]})",
         "clip 0: track 0: \"Axis\" is not \"x\", \"y\" or \"z\""},
        {R"({"Nodes": [{"Name": "A"}], "Clips": [{"Name": "C", "Length": 1, "Tracks": [
            {"Node": "A", "Field": "Scale", "Axis": "x", "Keys": [[0, 0], [2, 1]]}]}]})",
         "clip 0: track 0: key 1: the time is outside the clip"},
        {R"({"Nodes": [{"Name": "A"}], "Clips": [{"Name": "C", "Length": 1, "Tracks": [
            {"Node": "A", "Field": "Scale", "Axis": "x", "Keys": [[0.5, 0], [0.50001, 1]]}]}]})",
         "clip 0: track 0: key 1: the time does not come after the key before (as a half float)"},
        {R"({"Nodes": [{"Name": "A"}], "Clips": [{"Name": "C", "Length": 1, "Tracks": [
            {"Node": "A", "Field": "Scale", "Axis": "x", "Keys": [[0, 70000]]}]}]})",
         "clip 0: track 0: key 0[1] is not a number from -65504 to 65504"},
        {R"({"Nodes": [{"Name": "A"}], "Clips": [{"Name": "C", "Length": 1, "Tracks": [
            {"Node": "A", "Field": "Scale", "Axis": "x", "Keys": [[0, 1]]}, {"Node": "A", "Field": "Scale", "Axis": "x", "Keys": [[0, 1]]}]}]})",
         "clip 0: track 1 moves what an earlier track moves"},
        {R"({"Clips": [{"Name": "C", "Length": 1}, {"Name": "C", "Length": 2}]})", "clip 1: \"C\" is named twice"},
        {R"({"Picture": 3})", "\"Picture\" is neither a picture source nor a file name"},
        {R"({"Picture": {"width": 0, "height": 1}})", "\"Picture\": \"width\" is not a whole number from 1 to 2048"},
    };
    for (const auto& c : cases) {
        QimPtr<XMeshDescriptor> made;
        std::string error;
        EXPECT_FALSE(BuildMeshDescriptor(nlohmann::json::parse(c.source), "M", {".", QIM_FONT_FOLDER}, &made, &error)) << c.reason;
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(made);
    }
}

}  // namespace
