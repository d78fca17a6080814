// The bundle compiler's cut-out kind: a rig sampled into the frame data of a complete cut-out
// library (checked against values worked out by hand), its clips in the rig's order with lengths
// the clip-length table holds; rigs and tables it refuses name file, model, clip and reason and
// give no bundle; and the game's crates and gravestones as the logic and the screens play them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/scene/animation/XPaperClipLibrary.h"
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/tools/bundle/ModelGlTest.h"
#include "tests/tools/ToolEngineTest.h"
#include "tools/bundle/BundleCompiler.h"
#include "tools/bundle/CutOutSource.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An 8 x 2 picture, red on the left half and blue on the right: texture frames 0 and 1.
// "Body" (node 0) is the red square of 2 units standing on the origin; "Arm" (node 1) a unit
// square at (1, 0.5) showing blue. "Wave", listed first, moves the arm to (2, 0.5) by frame 2
// and turns the body blue from frame 1; "Idle" is the base pose alone. Frames last 3/32 s.
const char kRig[] = R"({
  "Picture": {"width": 8, "height": 2, "shapes": [
      {"type": "rect", "left": 0, "top": 0, "right": 4, "bottom": 2, "colour": [255, 0, 0]},
      {"type": "rect", "left": 4, "top": 0, "right": 8, "bottom": 2, "colour": [0, 0, 255]}]},
  "Frames": [[0, 0, 4, 2], [4, 0, 8, 2]],
  "FrameLength": 0.09375,
  "LogicOwned": true,
  "Nodes": [{"Name": "Body", "Rect": [-1, 0, 1, 2]},
            {"Name": "Arm", "Rect": [0, 0, 1, 1], "Translate": [1, 0.5, 0], "Frame": 1}],
  "Clips": [{"Name": "Wave", "Frames": 3, "Keys": [{"Node": "Arm", "At": 2, "Translate": [2, 0.5, 0]},
                                                  {"Node": "Body", "At": 1, "Frame": 1}]},
            {"Name": "Idle", "Frames": 1}]})";
const char kLengths[] = "model,clip,frames,length\nPuppet,Wave,3,0.28125\nPuppet,Idle,1,0.09375\n";

const char kManifest[] = R"({"ClipLengths": "lengths.csv", "BundleStrings": {"SceneNames": ["kSceneWorld"]},
  "Bundles": [{"File": "M.bdl", "Descriptors": [{"Class": "XMeshDescriptor", "ResourceId": "Puppet", "CutOut": "rig.json"}]}]})";

template <class T>
std::vector<T> Values(const XMFArray<T>& array)
{
    return std::vector<T>(array.GetData(), array.GetData() + array.GetCount());
}

class CutOutSourceTest : public ToolEngineTest {
protected:
    void SetUp() override
    {
        ToolEngineTest::SetUp();
        char pattern[] = "/tmp/qim_cutout_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        ToolEngineTest::TearDown();
    }
    // The manifest compiled with the rig and the table as given; the error, empty on success.
    std::string Compile(const json& rig, const std::string& lengths, std::vector<CompiledFile>* pFiles)
    {
        std::ofstream(m_dir / "rig.json") << rig.dump();
        std::ofstream(m_dir / "lengths.csv") << lengths;
        std::string error;
        if (!CompileBundles(kManifest, pFiles, &error, {m_dir.string(), QIM_FONT_FOLDER})) return error.empty() ? "failed" : error;
        return "";
    }
    fs::path m_dir;
};

TEST_F(CutOutSourceTest, TwoNodeRigSamplesToTheFrameDataWorkedOutByHand)
{
    CutOutModel model;
    std::string error;
    ASSERT_TRUE(BuildCutOutModel(json::parse(kRig), "Puppet", {m_dir.string(), QIM_FONT_FOLDER}, &model, &error)) << error;
    const XPaperClipLibrary& lib = *model.library;
    EXPECT_EQ(lib.GetStatus(), kPaperLib_Complete);
    EXPECT_EQ(lib.GetAxis(), kPaperAxis_Z);
    EXPECT_EQ(lib.GetNumNodes(), 2u);
    EXPECT_EQ(lib.GetNumTexFrames(), 2u);
    EXPECT_EQ(lib.GetFrameTimeLength(), 0.09375f);
    EXPECT_EQ(Values(lib.GetFrameUVs()), (std::vector<float>{0, 0, 0.5f, 1, 0.5f, 0, 0.5f, 1}));
    ASSERT_EQ(lib.GetPaperNodes().GetCount(), 2u);
    const XPaperNode& body = *lib.GetPaperNodes()[0];
    EXPECT_STREQ(body.GetName().c_str(), "Body");
    EXPECT_EQ(lib.GetPaperNodes()[1]->GetTextureFrameID(), 1);
    const float corners[][3] = {{-1, 0, 0}, {1, 0, 0}, {-1, 2, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}};
    ASSERT_EQ(body.GetPositions().GetCount(), 6u);
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(body.GetPositions()[v].x, corners[v][0]);
        EXPECT_EQ(body.GetPositions()[v].y, corners[v][1]);
    }
    EXPECT_EQ(Values(body.GetUVs()), (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1}));

    // Clips in the rig's order, not by name.
    ASSERT_EQ(lib.GetNumPaperClips(), 2u);
    const XPaperClip& wave = *lib.GetPaperClips()[0];
    EXPECT_STREQ(wave.GetName().c_str(), "Wave");
    EXPECT_STREQ(lib.GetPaperClips()[1]->GetName().c_str(), "Idle");
    EXPECT_EQ(wave.GetNumFrames(), 3u);
    EXPECT_EQ(Values(wave.GetActiveNodeElements()), (std::vector<uint32_t>{4, 1}));  // texture frame; translation
    EXPECT_EQ(Values(wave.GetNodeOffsets()), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(wave.GetFrameNodeSize(), 4u);
    EXPECT_EQ(Values(wave.GetNodeOrder()), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(Values(wave.GetFrameData()), (std::vector<int16_t>{
                                               128, 0, 0, 128, 0, 0, 0, 0,     // Body: identity at the origin, frame 0
                                               128, 0, 0, 128, 128, 64, 0, 1,  // Arm: identity at (1, 0.5), frame 1
                                               1, 192, 64, 0,                  // frame 1: Body frame 1; Arm half way, x 1.5
                                               1, 256, 64, 0,                  // frame 2: Arm at x 2
                                           }));
    const XPaperClip& idle = *lib.GetPaperClips()[1];
    EXPECT_EQ(idle.GetFrameNodeSize(), 0u);
    EXPECT_EQ(idle.GetFrameData().GetCount(), 16u);
    ASSERT_EQ(model.clips.size(), 2u);
    EXPECT_EQ(model.clips[0].length, 0.28125f);
    EXPECT_EQ(model.clips[1].length, 0.09375f);
    EXPECT_TRUE(model.logicOwned);

    // The descriptor holds its own copy: writing it strips nothing the library keeps.
    EXPECT_NE(model.descriptor->GetPaperClipLibrary(), model.library.get());
    EXPECT_TRUE(model.descriptor->HasPlayablePaperClips());
}

// Rotations and scales make the matrix; the quarter turns are exact; a value at the top of the
// fixed-point range is kept.
TEST_F(CutOutSourceTest, RotationAndScaleMakeTheMatrix)
{
    json rig = json::parse(kRig);
    rig["Nodes"][0]["Rotate"] = 90;
    rig["Nodes"][0]["Scale"] = {2, 0.5};
    rig["Nodes"][1]["Translate"] = {255.9921875, -256, 0};
    CutOutModel model;
    std::string error;
    ASSERT_TRUE(BuildCutOutModel(rig, "Puppet", {m_dir.string(), QIM_FONT_FOLDER}, &model, &error)) << error;
    const std::vector<int16_t> data = Values(model.library->GetPaperClips()[1]->GetFrameData());
    // x' = m0 x + m1 y, y' = m2 x + m3 y: a quarter turn anticlockwise of (2x, 0.5y).
    EXPECT_EQ(std::vector<int16_t>(data.begin(), data.begin() + 4), (std::vector<int16_t>{0, -64, 256, 0}));
    EXPECT_EQ(std::vector<int16_t>(data.begin() + 12, data.begin() + 14), (std::vector<int16_t>{32767, -32768}));
}

// A node with a parent is placed on it: the arm, half a unit up and a unit along the body that
// stands turned a quarter anticlockwise, lies at (-0.5, 1) turned with it; "Wave" moves it two
// units along the body, to (-0.5, 2). The picture file's placeholder takes the rig's value.
TEST_F(CutOutSourceTest, AChildIsPlacedOnItsParentAndThePictureFileTakesItsValues)
{
    json rig = json::parse(kRig);
    rig["Nodes"][0]["Rotate"] = 90;
    rig["Nodes"][1]["Parent"] = "Body";
    CutOutModel model;
    std::string error;
    ASSERT_TRUE(BuildCutOutModel(rig, "Puppet", {m_dir.string(), QIM_FONT_FOLDER}, &model, &error)) << error;
    EXPECT_EQ(Values(model.library->GetPaperClips()[1]->GetFrameData()), (std::vector<int16_t>{
                                                                              0, -128, 128, 0, 0, 0, 0, 0,       // Body
                                                                              0, -128, 128, 0, -64, 128, 0, 1,  // Arm on it
                                                                          }));
    const std::vector<int16_t> wave = Values(model.library->GetPaperClips()[0]->GetFrameData());
    ASSERT_EQ(wave.size(), 16u + 2 * 4);
    EXPECT_EQ(std::vector<int16_t>(wave.end() - 3, wave.end()), (std::vector<int16_t>{-64, 256, 0})) << "frame 2";

    std::ofstream(m_dir / "pic.json") << R"({"width": 2, "height": 1, "shapes": [{"type": "rect", "left": 0, "top": 0, "right": 2,
        "bottom": 1, "colour": [$(C)]}]})";
    rig["Picture"] = "pic.json";
    rig["Frames"] = {{0, 0, 1, 1}, {1, 0, 2, 1}};
    rig["PictureValues"] = {{"C", "0, 200, 0"}};
    ASSERT_TRUE(BuildCutOutModel(rig, "Puppet", {m_dir.string(), QIM_FONT_FOLDER}, &model, &error)) << error;
    const XImage* image = static_cast<XOglTextureMap*>(model.library->GetShader()->m_TextureStages[0])->GetTexture();
    ASSERT_TRUE(image);
    const uint8_t* pixel = image->GetData().GetData();
    EXPECT_EQ(pixel[1] + pixel[2] + pixel[0] + pixel[3], 200 + 255) << "green, opaque, in whatever byte order";
    rig["PictureValues"] = json::object();
    EXPECT_FALSE(BuildCutOutModel(rig, "Puppet", {m_dir.string(), QIM_FONT_FOLDER}, &model, &error));
    EXPECT_NE(error.find("$(C)"), std::string::npos) << error;
}

// Each rig or table fault fails the whole manifest with where and why, and gives no file.
TEST_F(CutOutSourceTest, FaultsNameFileModelClipAndReasonAndGiveNothing)
{
    const std::string rigAt = "M.bdl: descriptor 0: " + (m_dir / "rig.json").string() + ": Puppet: ";
    using Change = std::function<void(json&)>;
    const Change none = [](json&) {};
    const struct {
        Change change;
        std::string lengths;
        std::string error;
    } cases[] = {
        {[](json& r) { r["Clips"][0]["Keys"][0]["Scale"] = {300, 1}; }, kLengths,
         rigAt + "clip \"Wave\": node \"Arm\" at frame 2: a matrix value 300.000000 lies outside the fixed-point range [-256, 255.9921875]"},
        {[](json& r) { r["Clips"][0]["Keys"][0]["Translate"] = {0, -300, 0}; }, kLengths,
         rigAt + "clip \"Wave\": node \"Arm\" at frame 2: a translation value -300.000000 lies outside the fixed-point range [-256, "
                 "255.9921875]"},
        {[](json& r) { r["Nodes"][1]["Translate"] = {256, 0, 0}; }, kLengths,
         rigAt + "clip \"Wave\": node \"Arm\" at frame 0: a translation value 256.000000 lies outside the fixed-point range [-256, "
                 "255.9921875]"},
        {[](json& r) { r["Clips"][0]["Frames"] = 0; }, kLengths, rigAt + "clip \"Wave\": \"Frames\" is not a whole number from 1 to 4096"},
        {[](json& r) { r["FrameLength"] = 0; }, kLengths, rigAt + "\"FrameLength\" is not a multiple of 1/32 s from 1/32 to 60 s"},
        {[](json& r) { r["FrameLength"] = -0.09375; }, kLengths, rigAt + "\"FrameLength\" is not a multiple of 1/32 s from 1/32 to 60 s"},
        {[](json& r) { r["FrameLength"] = 0.1; }, kLengths, rigAt + "\"FrameLength\" is not a multiple of 1/32 s from 1/32 to 60 s"},
        {[](json& r) {
             for (int i = 2; i < 65; ++i) r["Nodes"].push_back({{"Name", "N" + std::to_string(i)}, {"Rect", {0, 0, 1, 1}}});
         },
         kLengths, rigAt + "the rig has 65 nodes, not 1 to 64"},
        {[](json& r) {
             for (int i = 0; i < 200; ++i) r["Clips"].push_back({{"Name", "C" + std::to_string(i)}, {"Frames", 4096}});
         },
         kLengths, rigAt + "the clips hold more than 1048576 node poses"},
        {[](json& r) { r["Clips"][0]["Keys"][0]["Node"] = 2; }, kLengths,
         rigAt + "clip \"Wave\": key 0: \"Node\": the node index 2 is past the 2 nodes"},
        {[](json& r) { r["Clips"][0]["Order"] = {0, 7}; }, kLengths, rigAt + "clip \"Wave\": \"Order\"[1]: the node index 7 is past the 2 nodes"},
        {[](json& r) { r["Clips"][0]["Order"] = {1, "Arm"}; }, kLengths, rigAt + "clip \"Wave\": \"Order\": draws \"Arm\" twice"},
        {[](json& r) { r["Clips"][0]["Keys"].push_back({{"Node", "Arm"}, {"At", 2}, {"Rotate", 5}}); }, kLengths,
         rigAt + "clip \"Wave\": key 2: \"Arm\" is keyed twice at frame 2"},
        {[](json& r) { r["Clips"][0]["Keys"][1]["Frame"] = 2; }, kLengths,
         rigAt + "clip \"Wave\": key 1: \"Frame\": the texture frame 2 is past the 2 frames"},
        {[](json& r) { r["Nodes"][1]["Frame"] = 5; }, kLengths, rigAt + "node 1: \"Frame\": the texture frame 5 is past the 2 frames"},
        {[](json& r) { r["Clips"][1]["Name"] = "Wave"; }, kLengths, rigAt + "clip \"Wave\": the name of an earlier clip"},
        {[](json& r) { r["Nodes"][1]["Name"] = "Body"; }, kLengths, rigAt + "node 1: \"Body\" names an earlier node"},
        {[](json& r) { r["Nodes"][0]["Parent"] = "Arm"; }, kLengths, rigAt + "node 0: \"Parent\" is not an earlier node: no node \"Arm\""},
        {[](json& r) { r["Nodes"][1]["Parent"] = 0; }, kLengths, rigAt + "node 1: \"Parent\" is not the name of an earlier node"},
        {[](json& r) { r["PictureValues"] = {{"C", "1"}}; }, kLengths, rigAt + "\"PictureValues\" is not an object of strings for a picture file"},
        {[](json& r) { r["Variants"] = {{"G1", json::object()}}; }, kLengths, rigAt + "the rig has no variant of this name"},
        {none, "model,clip,frames,length\nPuppet,Wave,3,0.25\nPuppet,Idle,1,0.09375\n",
         rigAt + "clip \"Wave\": built with 3 frames and a length of 0.28125 s, but lengths.csv line 2 says 3 frames and 0.25 s"},
        {none, "model,clip,frames,length\nPuppet,Wave,4,0.28125\nPuppet,Idle,1,0.09375\n",
         rigAt + "clip \"Wave\": built with 3 frames and a length of 0.28125 s, but lengths.csv line 2 says 4 frames and 0.28125 s"},
        {none, "model,clip,frames,length\nPuppet,Wave,3,0.28125\n", rigAt + "clip \"Idle\": the logic plays it, but lengths.csv has no row for it"},
        {none, std::string(kLengths) + "Puppet,Jump,2,0.1875\n", "lengths.csv: line 4: model \"Puppet\" clip \"Jump\" is not built by the manifest"},
        {none, std::string(kLengths) + "Ghost,Wave,3,0.28125\n", "lengths.csv: line 4: model \"Ghost\" clip \"Wave\" is not built by the manifest"},
        {none, std::string(kLengths) + "Puppet,Wave,3,0.28125\n", "lengths.csv: line 4: model \"Puppet\" clip \"Wave\" has an earlier row"},
        {none, "model,clip,length\n", "lengths.csv: line 1: the header is not \"model,clip,frames,length\""},
        {none, "model,clip,frames,length\nPuppet,Wave,3\n", "lengths.csv: line 2: not a row of a model, a clip, frames and a length"},
        {none, "model,clip,frames,length\nPuppet,Wave,-3,0.28125\n", "lengths.csv: line 2: the frames are not a whole number from 1 to 65535"},
        {none, "model,clip,frames,length\nPuppet,Wave,3,1e400\n", "lengths.csv: line 2: the length is not a number of seconds above 0"},
    };
    for (const auto& c : cases) {
        json rig = json::parse(kRig);
        c.change(rig);
        std::vector<CompiledFile> files(1);
        EXPECT_EQ(Compile(rig, c.lengths, &files), c.error);
        EXPECT_TRUE(files.empty()) << c.error;
    }
    // A rig that is not logic-owned needs no rows, but a row it has must still hold.
    json free = json::parse(kRig);
    free.erase("LogicOwned");
    std::vector<CompiledFile> files;
    EXPECT_EQ(Compile(free, "model,clip,frames,length\n", &files), "");
    EXPECT_EQ(Compile(free, "model,clip,frames,length\nPuppet,Idle,2,0.1875\n", &files),
              rigAt + "clip \"Idle\": built with 1 frames and a length of 0.09375 s, but lengths.csv line 2 says 2 frames and 0.1875 s");

    // The program writes nothing for a refused manifest.
    std::ofstream(m_dir / "rig.json") << kRig;
    std::ofstream(m_dir / "m.json") << kManifest;
    std::ofstream(m_dir / "lengths.csv") << "model,clip,frames,length\n";
    fs::create_directories(m_dir / "out");
    const std::string manifest = (m_dir / "m.json").string(), out = (m_dir / "out").string();
    const char* argv[] = {"bdlc", "--fonts", QIM_FONT_FOLDER, manifest.c_str(), out.c_str()};
    std::ostringstream err;
    EXPECT_EQ(RunBundleCompiler(5, argv, err), 1);
    EXPECT_NE(err.str().find("clip \"Wave\": the logic plays it"), std::string::npos) << err.str();
    EXPECT_TRUE(fs::is_empty(m_dir / "out"));
}

// The rows of the committed clip-length table, by model and clip.
std::map<std::pair<std::string, std::string>, std::pair<uint32_t, float>> CommittedLengths()
{
    std::ifstream in(QIM_CONTENT_SOURCE_DIR "/rules/clip_lengths.csv");
    std::map<std::pair<std::string, std::string>, std::pair<uint32_t, float>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string model, clip, frames, length;
        std::getline(fields, model, ',');
        std::getline(fields, clip, ',');
        std::getline(fields, frames, ',');
        std::getline(fields, length);
        rows[{model, clip}] = {static_cast<uint32_t>(std::stoul(frames)), std::stof(length)};
    }
    return rows;
}

class CutOutKindGl : public ModelGlTest {
protected:
    // The gravestone at the game's scale of 2, drawn tile by tile through the small surface into a
    // picture 24 pixels wide and 40 high (6 by 10 units, the stone standing at the bottom middle).
    std::vector<uint8_t> GravestonePicture()
    {
        constexpr int kTilesAcross = 3, kTilesUp = 5, kSide = 8;
        std::vector<uint8_t> rgba(kTilesAcross * kTilesUp * kSide * kSide * 4);
        mesh->SetScale(2.0f);
        for (int ty = 0; ty < kTilesUp; ++ty)
            for (int tx = 0; tx < kTilesAcross; ++tx) {
                // Tile (tx, ty) spans x from -3 + 2 tx and y from 2 ty, two units each way.
                const XMath::XVector3f at = {-(-2.0f + 2.0f * tx), -(1.0f + 2.0f * ty), 0.0f};
                mesh->GetInstance()->SetPosition(&at, 0);
                EXPECT_EQ(resources->Update(0.0f), S_OK);
                EXPECT_EQ(manager->RenderFrame(16), S_OK);
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x) {
                        const std::array<uint8_t, 4> p = ReadPixel(x, y);
                        const size_t at4 = ((ty * kSide + y) * kTilesAcross * kSide + tx * kSide + x) * 4;
                        std::copy(p.begin(), p.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at4));
                    }
            }
        return rgba;
    }
};

const std::array<uint8_t, 4> kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255}, kGrey = {51, 51, 51, 255};

// The compiled rig loads as a cut-out mesh: its clips in the rig's order, its nodes found by
// name, the lengths exactly the table's, and the texture frame a clip changes drawn.
TEST_F(CutOutKindGl, TheRigLoadsThroughTheBundleAndDrawsItsFrames)
{
    std::ofstream(m_dir / "rig.json") << kRig;
    std::ofstream(m_dir / "lengths.csv") << kLengths;
    std::vector<CompiledFile> files;
    std::string error;
    ASSERT_TRUE(CompileBundles(kManifest, &files, &error, {m_dir.string(), QIM_FONT_FOLDER})) << error;
    ASSERT_EQ(resources->LoadBundleEx("M", files[1].bytes.data(), static_cast<uint32_t>(files[1].bytes.size())), S_OK);
    LoadModel("Puppet");
    XMeshInstance* instance = mesh->GetInstance();
    ASSERT_TRUE(instance->IsPaper());
    ASSERT_EQ(instance->GetAnimCount(), 2u);
    EXPECT_STREQ(instance->GetAnimName(0), "Wave");
    EXPECT_EQ(mesh->FindAnim("Idle"), 1);
    EXPECT_EQ(instance->FindPaperNode("Arm"), 1);
    EXPECT_EQ(mesh->GetAnimLength(0), 0.28125f);
    EXPECT_EQ(mesh->GetAnimLength(1), 0.09375f);

    // The body fills the view's top half: red in the base pose, blue from frame 1 of "Wave".
    mesh->PlayAnim(0, 0, false, 0.0f, 0.0f);
    mesh->Update(0);
    Render();
    EXPECT_EQ(ReadPixel(1, 6), kRed);
    EXPECT_EQ(ReadPixel(1, 2), kGrey);
    mesh->SetAnimTime(true, 0.1f);
    mesh->Update(0);
    Render();
    EXPECT_EQ(ReadPixel(1, 6), kBlue);
}

// The crates through the mesh entity on a game clock, as the drop states play them: the chute
// opens once and ends, swings looping from 0.25 s, closes once and ends; every length is the
// table's, and the idle clip restarts at a phase of its length.
TEST_F(CutOutKindGl, CratesPlayTheirChuteClipsAsTheDropStatesDo)
{
    LoadBuiltBundle("GameBundle");
    const auto lengths = CommittedLengths();
    for (const char* name : {"Crate", "Utility", "Health", "Barrel"}) {
        SCOPED_TRACE(name);
        LoadModel(name);
        XMeshInstance* instance = mesh->GetInstance();
        ASSERT_TRUE(instance->IsPaper());
        uint32_t rows = 0;
        for (const auto& [key, row] : lengths) {
            if (key.first != name) continue;
            const int32_t clip = mesh->FindAnim(key.second.c_str());
            ASSERT_NE(clip, BaseMesh::kNoAnim) << key.second;
            EXPECT_EQ(mesh->GetAnimLength(clip), row.second) << key.second;
            ++rows;
        }
        EXPECT_EQ(rows, instance->GetAnimCount()) << "every clip is a rule";
        if (std::strcmp(name, "Barrel") == 0) {
            EXPECT_STREQ(instance->GetAnimName(0), "PlayBarrel");
            mesh->ReleaseInstance();
            continue;
        }
        EXPECT_STREQ(instance->GetAnimName(0), "CrateBob");
        const int32_t bob = mesh->FindAnim("CrateBob");
        mesh->PlayAnim(bob, 1, false, 1.0f, 0.375f * mesh->GetAnimLength(bob));
        mesh->Update(625);
        EXPECT_TRUE(mesh->HasAnimLooped()) << "0.375 + 0.625 of a 1 s clip";

        mesh->PlayAnim(mesh->FindAnim("ChuteOpen"), 0, false, 1.0f, 0.0f);
        mesh->Update(875);
        EXPECT_EQ(mesh->GetCurrentAnim(), mesh->FindAnim("ChuteOpen"));
        mesh->Update(1125);
        EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim) << "opened";

        const int32_t swing = mesh->FindAnim("ChuteSwing");
        ASSERT_GT(mesh->GetAnimLength(swing), 0.25f);
        mesh->PlayAnim(swing, 1, false, 1.0f, 0.25f);
        mesh->Update(1875);
        EXPECT_EQ(mesh->GetCurrentAnim(), swing);
        EXPECT_TRUE(mesh->HasAnimLooped());
        mesh->Update(2125);
        EXPECT_FALSE(mesh->HasAnimLooped());
        EXPECT_EQ(mesh->GetCurrentAnim(), swing);

        mesh->PlayAnim(mesh->FindAnim("ChuteClose"), 0, false, 1.0f, 0.0f);
        mesh->Update(2500);
        EXPECT_EQ(mesh->GetCurrentAnim(), mesh->FindAnim("ChuteClose"));
        mesh->Update(2625);
        EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim) << "closed";
        mesh->ReleaseInstance();
    }
}

// Contact check: every gravestone of the super bundle draws a silhouette of its own, with
// "GraveBob" as clip 0 (the team screens play clip 0, the match plays it by name).
TEST_F(CutOutKindGl, EveryGravestoneDrawsItsOwnSilhouette)
{
    LoadBuiltBundle("SuperBundle");
    const auto lengths = CommittedLengths();
    std::vector<std::vector<uint8_t>> pictures;
    XSimpleShader* shared = nullptr;
    for (int g = 1; g <= 31; ++g) {
        const std::string name = "G" + std::to_string(g);
        SCOPED_TRACE(name);
        LoadModel(name.c_str());
        XMeshInstance* instance = mesh->GetInstance();
        ASSERT_TRUE(instance->IsPaper());
        ASSERT_EQ(instance->GetAnimCount(), 1u);
        EXPECT_STREQ(instance->GetAnimName(0), "GraveBob");
        // One picture serves them all: the bundle holds it once.
        if (!shared) shared = instance->GetPaperClipShader();
        EXPECT_EQ(instance->GetPaperClipShader(), shared);
        EXPECT_EQ(mesh->GetAnimLength(0), lengths.at({name, "GraveBob"}).second);
        pictures.push_back(GravestonePicture());
        mesh->ReleaseInstance();
        size_t drawn = 0;
        for (size_t p = 0; p < pictures.back().size(); p += 4)
            drawn += !std::equal(kGrey.begin(), kGrey.end(), pictures.back().begin() + static_cast<std::ptrdiff_t>(p));
        // The stone is 6 units by 9 at most: more than a quarter of the picture, never all of it.
        EXPECT_GT(drawn, 240u);
        EXPECT_LT(drawn, 960u);
        for (int other = 1; other < g; ++other) EXPECT_NE(pictures.back(), pictures[other - 1]) << "the same as G" << other;
    }
}

}  // namespace
