// The bundle compiler: manifests whose bundles load through the graphical resource manager and
// make instances, kinds made from picture and font sources, the refusals with their entry and
// reason (and nothing written), and the built game bundles with their byte-identical rebuild,
// each loading by its storage path with every descriptor of the manifest.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "src/app/AppModule.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/support/TestEngine.h"
#include "tools/bundle/BundleCompiler.h"

namespace {

namespace fs = std::filesystem;

// The descriptors refer to the string lists by index: Panel's SceneIndex 1 is "kSceneHud" and its
// CustomDataIndex 0 is "42". Panel leaves out SectionId and Locator sets it, so one test sees both
// the given value and the default.
const char kManifest[] = R"({
  "BundleStrings": { "SceneNames": ["kSceneWorld", "kSceneHud"], "CallbackFunctions": ["CustomDrawCreate"],
                     "CustomData": ["42"] },
  "Bundles": [
    { "File": "First.bdl", "Descriptors": [
        { "Class": "XNullDescriptor", "ResourceId": "Locator", "SectionId": 3 },
        { "Class": "XCustomDescriptor", "ResourceId": "Panel", "SceneIndex": 1, "CustomDataIndex": 0 } ] },
    { "File": "Second.bdl", "Descriptors": [ { "Class": "XNullDescriptor", "ResourceId": "Other" } ] }
  ]
})";

// Gives the whole file unchanged, or an empty string if it cannot be opened.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a running engine, a graphical resource manager and a temporary folder. Run
// compiles a manifest into a folder and LoadFile gives a compiled file to the manager, so what the
// compiler wrote is judged by the code that loads it.
class BundleCompilerTest : public EngineTest {
protected:
    // Registers the scene and application classes and the memory stream, among them the descriptor
    // classes that the manifests name.
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    // The engine has to be up before the manager can be made from its class id.
    void SetUp() override
    {
        EngineTest::SetUp();
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        // The cast goes by way of the manager's own interface, which settles the base to come down
        // from should the class have more than one IUnknown. A failed creation stays null through
        // both casts and stops at the ASSERT.
        grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        ASSERT_TRUE(grm);
        // Just the two kinds of kManifest get their pool here; the tests that load sprite sets,
        // bitmaps, texts or meshes by name size those pools themselves.
        ASSERT_EQ(grm->SetPoolSize(kResourceNull, 4), S_OK);
        ASSERT_EQ(grm->SetPoolSize(kResourceCustom, 4), S_OK);
        char pattern[] = "/tmp/qim_bdlc_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    // Undoes SetUp in reverse, with the engine last. The manager is released by hand because, as a
    // member, it would otherwise live until the fixture is destroyed, after the class tables, the
    // state manager and the engine have gone.
    void TearDown() override
    {
        fs::remove_all(m_dir);
        grm = nullptr;
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }
    // bdlc on the manifest text into the folder; its exit code, the error line in *pError.
    int Run(const std::string& manifest, const fs::path& out, std::string* pError = nullptr)
    {
        // The number gives each run its own manifest file: m0.json, m1.json and so on. The file
        // lies in m_dir, so sources such as "p.json" in a manifest are found beside it.
        const std::string path = (m_dir / ("m" + std::to_string(m_n++) + ".json")).string();
        // The unnamed stream is closed at the end of the statement, so the compiler reads a
        // complete file.
        std::ofstream(path) << manifest;
        // The folder is there even when the compiler refuses the manifest, which lets a test check
        // that it stayed empty.
        fs::create_directories(out);
        std::ostringstream err;
        const char* argv[] = {"bdlc", "--fonts", QIM_FONT_FOLDER, path.c_str(), out.c_str()};
        const int rc = RunBundleCompiler(5, argv, err);
        // Replaces the caller's text even after a success, so no message of an earlier run is left
        // in it.
        if (pError) *pError = err.str();
        return rc;
    }
    // Loads a compiled file from memory. With strings set it goes in as the name tables, otherwise
    // as a bundle known by its file name without the folder. The tests load the tables first, as
    // descriptors refer to scenes, callbacks and custom data through them.
    HRESULT LoadFile(const fs::path& path, bool strings)
    {
        // The bytes live until this call returns, so the manager gets them for the length of the
        // load.
        const std::string bytes = Read(path);
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        return strings ? grm->LoadBundleStringTablesEx(path.c_str(), bytes.data(), size)
                       : grm->LoadBundleEx(path.filename().c_str(), bytes.data(), size);
    }

    // Set to null in TearDown, before the engine stops.
    QimPtr<XGraphicalResourceManager> grm;
    fs::path m_dir;
    // How many manifests Run has written, which is also the number of the next one; the last one
    // written is m_n - 1.
    int m_n = 0;
};

// Takes kManifest the whole way: compile, load the tables, bind the names, load both bundles, find
// the descriptors by name and make instances of them.
TEST_F(BundleCompilerTest, BuiltBundlesLoadAndMakeInstances)
{
    const fs::path out = m_dir / "out";
    ASSERT_EQ(Run(kManifest, out), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BundleStrings.qim", "First.bdl", "Second.bdl"}));  // no temporary left

    // The names are bound between loading the tables and loading the bundles, so Panel comes out
    // with the scene number 12 rather than its index 1.
    ASSERT_EQ(LoadFile(out / "BundleStrings.qim", true), S_OK);
    EXPECT_EQ(grm->RegisterSceneName("kSceneHud", 12), S_OK);
    EXPECT_EQ(grm->RegisterCallback("CustomDrawCreate", nullptr), S_OK);
    // The manifest lists no such scene, so there is nothing to bind.
    EXPECT_EQ(grm->RegisterSceneName("kSceneOther", 3), E_FAIL);
    ASSERT_EQ(LoadFile(out / "First.bdl", false), S_OK);
    ASSERT_EQ(LoadFile(out / "Second.bdl", false), S_OK);

    IXBaseResourceDescriptor* locator = grm->FindDescriptor("Locator");
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->GetKind(), static_cast<uint32_t>(kResourceNull));
    EXPECT_EQ(*locator->GetSectionIdAddress(), 3);
    auto* panel = static_cast<XCustomDescriptor*>(grm->FindDescriptor("Panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetKind(), static_cast<uint32_t>(kResourceCustom));
    EXPECT_EQ(panel->GetSceneIndex(), 12);    // "kSceneHud" bound to 12
    EXPECT_EQ(panel->GetCustomData(), 42);    // "42" as a number
    // Panel's entry gives no SectionId, so it has the default.
    EXPECT_EQ(*panel->GetSectionIdAddress(), 0);
    ASSERT_TRUE(grm->FindDescriptor("Other"));

    QimPtr<IXResourceInstance> a, b;
    ASSERT_EQ(grm->CreateInstance("Locator", a.Receive(), 255, 0), S_OK);
    ASSERT_EQ(grm->CreateInstance("Other", b.Receive(), 255, 0), S_OK);
    EXPECT_EQ(a->GetKind(), static_cast<uint32_t>(kResourceNull));
    // The instance of "Other" belongs to another descriptor and does not count here.
    EXPECT_EQ(locator->GetInstanceCount(), 1);
    // Both instances go back before TearDown lets go of the manager.
    a->Recycle();
    b->Recycle();
}

// A 4 x 2 picture, red over its top row, as a sprite set of two 2 x 2 frames and a bitmap; the
// test font as a text resource whose entry sets a shadow.
TEST_F(BundleCompilerTest, KindsHoldingGraphsAreMadeFromTheirSources)
{
    // Rows count from the top here, so the rectangle from 0 to 1 covers the upper of the two rows.
    // The lower one stays transparent, and the texel check below can tell which way up the image
    // was stored.
    std::ofstream(m_dir / "p.json") << R"({"width": 4, "height": 2, "shapes": [
        {"type": "rect", "left": 0, "top": 0, "right": 4, "bottom": 1, "colour": [255, 0, 0]}]})";
    // The font source is copied beside the manifest because the entry names it without a folder.
    fs::copy_file(QIM_TEST_FONT_SOURCE, m_dir / "f.txt");
    const fs::path out = m_dir / "out";
    std::string error;
    ASSERT_EQ(Run(R"({"BundleStrings": {"SceneNames": ["kSceneA", "kSceneB"]}, "Bundles": [{"File": "K.bdl", "Descriptors": [
        {"Class": "XSpriteSetDescriptor", "ResourceId": "Sheet", "Picture": "p.json", "FramesAcross": 2, "SceneIndex": 1},
        {"Class": "XBitmapDescriptor", "ResourceId": "Icon", "Picture": "p.json"},
        {"Class": "XTextDescriptor", "ResourceId": "Font", "FontSource": "f.txt", "ShadowX": 0.5}]}]})",
                  out, &error),
              0)
        << error;
    // These pools are not sized in SetUp and are needed before K.bdl is loaded.
    for (uint32_t kind : {kResourceSpriteSet, kResourceBitmap, kResourceText}) ASSERT_EQ(grm->SetPoolSize(kind, 2), S_OK);
    ASSERT_EQ(LoadFile(out / "BundleStrings.qim", true), S_OK);
    // "kSceneB" is index 1 of the list, so Sheet must report scene 9. "kSceneA" stays unbound, as
    // nothing here asks for its number.
    ASSERT_EQ(grm->RegisterSceneName("kSceneB", 9), S_OK);
    ASSERT_EQ(LoadFile(out / "K.bdl", false), S_OK);
    // The separately built bundle of the same font source; its "TestFont" is the measure for the
    // "Font" made here.
    ASSERT_EQ(LoadFile(QIM_TEST_FONT, false), S_OK);

    auto* sheet = static_cast<XSpriteSetDescriptor*>(grm->FindDescriptor("Sheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetKind(), static_cast<uint32_t>(kResourceSpriteSet));
    EXPECT_EQ(sheet->GetSceneIndex(), 9);
    const XFrameLayout& layout = sheet->GetLayout();
    // 4 pixels over 2 frames make each 2 wide; FramesUp is left out and counts as 1, so a frame
    // has the full height of 2 and there are 2 x 1 frames.
    EXPECT_EQ((std::vector<int>{layout.framesAcross, layout.framesUp, layout.frameWidth, layout.frameHeight, layout.frames}),
              (std::vector<int>{2, 1, 2, 2, 2}));
    ASSERT_TRUE(sheet->GetGroup() && sheet->GetShape());
    // The shape hangs in the group as its first child; the descriptor and the graph have to point
    // at the same object.
    EXPECT_EQ(sheet->GetGroup()->GetChildren()[0], sheet->GetShape());
    // A sprite set is drawn through a font shader with one character for each frame.
    auto* font = static_cast<XTexFont*>(sheet->GetShape()->GetShader());
    ASSERT_EQ(font->m_CharCoords.GetCount(), 2u);
    // Character coordinates are fractions of the texture: frame 1 starts at pixel 2 of 4, so x is
    // 0.5. Its size is 0.5 by 1.0, half the width and the full height.
    EXPECT_EQ(font->m_CharCoords[1].x, 0.5f);
    EXPECT_EQ(font->m_CharCoords[1].y, 0.0f);
    EXPECT_EQ(font->m_CharSizes[1].x, 0.5f);
    EXPECT_EQ(font->m_CharSizes[1].y, 1.0f);
    // Rows bottom up: the transparent row first, then the red one.
    auto* image = static_cast<XOglTextureMap*>(font->m_TextureStages[0])->GetTexture();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetFormat(), kImageFormat_A8R8G8B8);
    // 4 x 2 texels of four bytes are 32 bytes.
    std::string texels(reinterpret_cast<const char*>(image->GetData().GetData()), 32);
    // The length 16 has to be given, as a string made from the bare literal would end at its first
    // zero byte. The bytes lie red, green, blue, alpha, although the format's name starts with A.
    EXPECT_EQ(texels, std::string(16, '\0') + std::string("\xFF\0\0\xFF\xFF\0\0\xFF\xFF\0\0\xFF\xFF\0\0\xFF", 16));
    QimPtr<IXResourceInstance> sprites;
    ASSERT_EQ(grm->CreateInstance("Sheet", sprites.Receive(), 255, 0), S_OK);
    sprites->Recycle();

    auto* icon = static_cast<XBitmapDescriptor*>(grm->FindDescriptor("Icon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetKind(), static_cast<uint32_t>(kResourceBitmap));
    ASSERT_TRUE(icon->GetSpriteShader());
    // A bitmap without a grid is one frame as wide as the whole picture.
    EXPECT_EQ(icon->GetLayout().frameWidth, 4);

    auto* text = static_cast<XTextDescriptor*>(grm->FindDescriptor("Font"));
    auto* built = static_cast<XTextDescriptor*>(grm->FindDescriptor("TestFont"));
    ASSERT_TRUE(text && built);
    EXPECT_EQ(text->GetKind(), static_cast<uint32_t>(kResourceText));
    EXPECT_EQ(text->GetShadowX(), 0.5f);
    // The entry names ShadowX and nothing else of the shadow, so the vertical offset stays at 1.3.
    EXPECT_EQ(text->GetShadowY(), 1.3f);
    // Ends the test on a difference, because the loop below uses one map's size to index both.
    ASSERT_EQ(text->GetCharacterMap().size(), built->GetCharacterMap().size());
    for (size_t i = 0; i < built->GetCharacterMap().size(); ++i) {
        EXPECT_EQ(text->GetCharacterMap()[i].Unicode, built->GetCharacterMap()[i].Unicode);
        EXPECT_EQ(text->GetCharacterMap()[i].MappedVal, built->GetCharacterMap()[i].MappedVal);
    }
    ASSERT_TRUE(text->GetTextFont());
    EXPECT_EQ(text->GetTextFont()->m_FontPages.GetCount(), built->GetTextFont()->m_FontPages.GetCount());
    EXPECT_GT(text->GetTextWidth("AB"), 0.0f);
    // Both fonts come from the same source, so the widths have to agree exactly, with no
    // tolerance.
    EXPECT_EQ(text->GetTextWidth("AB"), built->GetTextWidth("AB"));
}

// Compiles one faulty manifest after another. Every case must give exit code 1, one error line
// that matches to the letter and an empty output folder, so a change of wording in the compiler
// has to be made here too.
TEST_F(BundleCompilerTest, BadManifestsNameEntryAndReasonAndWriteNothing)
{
    // One letter more than the 255 bytes a name may have.
    const std::string longName(256, 'a');
    // Puts descriptor text into an otherwise good manifest with one scene and one callback, so
    // index 0 is the sole valid index and index 1 is already out of range. The text may hold two
    // descriptors with a comma between them, as the case of the clashing names does.
    auto one = [](const std::string& descriptor) {
        return R"({"BundleStrings": {"SceneNames": ["kSceneWorld"], "CallbackFunctions": ["Make"]},
                   "Bundles": [{"File": "B.bdl", "Descriptors": [)" + descriptor + "]}]}";
    };
    // Sources beside the manifests: a 4 x 2 picture, one of no size, a font of a missing file.
    std::ofstream(m_dir / "p.json") << R"({"width": 4, "height": 2, "shapes": []})";
    // A width of 0 lies just below the range of 1 to 2048 that the message names.
    std::ofstream(m_dir / "flat.json") << R"({"width": 0, "height": 2})";
    // The source itself reads well; the fault lies in the font file it asks for, so the expected
    // message names both files.
    std::ofstream(m_dir / "f.txt") << "Name = F\nFont = NoSuch.ttf\nCharacters = 0041\n";
    // A mesh source of one quad, and one whose nodes are no list.
    std::ofstream(m_dir / "m.json") << R"({"Nodes": [{"Name": "N", "Quads": [{"Rect": [0, 0, 1, 1]}]}]})";
    std::ofstream(m_dir / "badmesh.json") << R"({"Nodes": 1})";
    const std::string dir = m_dir.string();
    // A bundle with the 2 x 2 particle creator (callback 1) and a bitmap "Sheet" of the 4 x 2
    // picture cut into the grid given; custom data 0 is the text the particle descriptor names.
    auto particles = [](const std::string& customData, const std::string& grid, const std::string& creator = "Create2x2Particle") {
        // "Make" takes callback index 0, so the creator is index 1, which InitCallbackIndex names.
        // "Sheet" comes first in the bundle and "Sparks" second, which is why the messages of
        // these cases speak of descriptor 1.
        return R"({"BundleStrings": {"SceneNames": ["kSceneWorld"], "CallbackFunctions": ["Make", ")" + creator +
               R"("], "CustomData": [")" + customData + R"("]}, "Bundles": [{"File": "B.bdl", "Descriptors": [
                   {"Class": "XBitmapDescriptor", "ResourceId": "Sheet", "Picture": "p.json")" + grid + R"(},
                   {"Class": "XCustomDescriptor", "ResourceId": "Sparks", "Flags": 1, "InitCallbackIndex": 1, "CustomDataIndex": 0}]}]})";
    };
    // The right grid for a 2 x 2 creator. With it in place, the name in the custom data is the one
    // thing wrong in the first three cases.
    const std::string twoByTwo = R"(, "FramesAcross": 2, "FramesUp": 2)";
    // A particle creator needs custom data that names a bitmap of its bundle with a matching grid.
    // "7Sheet" fails like "12", because a text that begins with digits is a number to the manager.
    // A 4 x 2 grid does not serve a creator that cuts 4 x 4.
    const struct {
        // FrameList frames are x, y, width and height. [3,0,2,2] ends at x = 5 in a picture 4
        // wide. [1,1,2,1] shares the texel at 1,1 with frame 0, while the exact repeat of frame 0
        // before it is allowed, so the message names frame 2.
        std::string manifest;
        // What follows the manifest's path in the error line. Some names clash without being
        // equal: "big.logo" and "Big_Logo" are one name to the index, which ignores case and takes
        // '.' for '_', and "aafa" has the hash of "aaaF". A bundle counts without its ending, so
        // "Start.bdl" meets the scene "Start".
        std::string reason;
    } cases[] = {
        {particles("12", twoByTwo), "B.bdl: descriptor 1: \"Create2x2Particle\": custom data \"12\" is a number to the manager, not a bitmap's name"},
        {particles("7Sheet", twoByTwo),
         "B.bdl: descriptor 1: \"Create2x2Particle\": custom data \"7Sheet\" is a number to the manager, not a bitmap's name"},
        {particles("Sheets", twoByTwo), "B.bdl: descriptor 1: \"Create2x2Particle\": custom data \"Sheets\" names no bitmap of this bundle"},
        {particles("Sheet", ""), "B.bdl: descriptor 1: \"Create2x2Particle\": cuts 2 x 2 frames, but bitmap \"Sheet\" has 1 x 1"},
        {particles("Sheet", R"(, "FramesAcross": 4, "FramesUp": 2)", "Create4x4AdditiveParticle"),
         "B.bdl: descriptor 1: \"Create4x4AdditiveParticle\": cuts 4 x 4 frames, but bitmap \"Sheet\" has 4 x 2"},
        {R"({"BundleStrings": {"CallbackFunctions": ["Create1x1Particle"]}, "Bundles": [{"File": "B.bdl", "Descriptors": [
             {"Class": "XCustomDescriptor", "ResourceId": "Sparks", "InitCallbackIndex": 0}]}]})",
         "B.bdl: descriptor 0: \"Create1x1Particle\": a particle creator needs \"CustomDataIndex\" naming its bitmap"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "A", "Picture": "p.json"})"),
         "B.bdl: descriptor 0: \"Picture\" makes sprite sets and bitmaps only"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "FontSource": "f.txt"})"),
         "B.bdl: descriptor 0: \"FontSource\" makes text resources only"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "none.json"})"),
         "B.bdl: descriptor 0: " + dir + "/none.json: cannot be opened"},
        {one(R"({"Class": "XBitmapDescriptor", "ResourceId": "A", "Picture": "flat.json"})"),
         "B.bdl: descriptor 0: " + dir + "/flat.json: \"width\" is not a whole number from 1 to 2048"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FramesAcross": 3})"),
         "B.bdl: descriptor 0: \"FramesAcross\" does not divide the picture's 4 pixels"},
        // Explicit frames: inside the picture, of some size, each apart from the others unless it
        // repeats one; not beside the grid's keys.
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FrameList": [[0, 0, 2, 2], [3, 0, 2, 2]]})"),
         "B.bdl: descriptor 0: A: \"FrameList\": frame 1 [3,0,2,2] reaches outside the 4 x 2 picture"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FrameList": [[0, 0, 2, 2], [0, 0, 2, 2], [1, 1, 2, 1]]})"),
         "B.bdl: descriptor 0: A: \"FrameList\": frame 2 [1,1,2,1] overlaps frame 0 [0,0,2,2]"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FrameList": [[0, 0, 0, 2]]})"),
         "B.bdl: descriptor 0: A: \"FrameList\": frame 0 [0,0,0,2] is empty"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FrameList": [[0, 0.5, 1, 1]]})"),
         "B.bdl: descriptor 0: A: \"FrameList\": frame 0 is not [x, y, width, height] in whole texels"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FrameList": []})"),
         "B.bdl: descriptor 0: A: \"FrameList\": not a list of 1 to 255 frames"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "FramesUp": 2, "FrameList": [[0, 0, 1, 1]]})"),
         "B.bdl: descriptor 0: \"FramesUp\" beside \"FrameList\""},
        {one(R"({"Class": "XBitmapDescriptor", "ResourceId": "A", "Picture": "p.json", "FrameList": [[0, 0, 1, 1]]})"),
         "B.bdl: descriptor 0: \"FrameList\" is a sprite set's"},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A", "Picture": "p.json", "SpriteSetShape": 1})"),
         "B.bdl: descriptor 0: the class holds objects (\"SpriteSetShape\"), which a manifest entry cannot give"},
        {one(R"({"Class": "XTextDescriptor", "ResourceId": "A", "FontSource": "f.txt"})"),
         "B.bdl: descriptor 0: " + dir + "/f.txt: " QIM_FONT_FOLDER "/NoSuch.ttf: cannot be read as a font"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "A", "Mesh": "m.json"})"), "B.bdl: descriptor 0: \"Mesh\" makes meshes only"},
        {one(R"({"Class": "XMeshDescriptor", "ResourceId": "A", "Mesh": "m.json", "Picture": "p.json"})"),
         "B.bdl: descriptor 0: more than one of \"Picture\", \"FontSource\", \"Mesh\" and \"CutOut\""},
        {one(R"({"Class": "XMeshDescriptor", "ResourceId": "A"})"),
         "B.bdl: descriptor 0: the class holds objects, which a manifest entry cannot give"},
        {one(R"({"Class": "XMeshDescriptor", "ResourceId": "A", "Mesh": "m.json", "GraphRootNode": 1})"),
         "B.bdl: descriptor 0: the class holds objects (\"GraphRootNode\"), which a manifest entry cannot give"},
        {one(R"({"Class": "XMeshDescriptor", "ResourceId": "A", "Mesh": "m.json", "InitCallbackNameIndex": 1})"),
         "B.bdl: descriptor 0: \"InitCallbackNameIndex\" 1 is not -1 or an index of its list"},
        {one(R"({"Class": "XMeshDescriptor", "ResourceId": "A", "Mesh": "badmesh.json"})"),
         "B.bdl: descriptor 0: " + dir + "/badmesh.json: \"Nodes\" is not a list of at most 256 entries"},
        {"{ not json", "manifest: not a JSON object"},
        {R"({"Bundle": []})", "manifest: unknown key \"Bundle\""},
        {one(R"({"Class": "XNoSuchDescriptor", "ResourceId": "A"})"), "B.bdl: descriptor 0: unknown descriptor class \"XNoSuchDescriptor\""},
        {one(R"({"Class": "XGroup", "ResourceId": "A"})"), "B.bdl: descriptor 0: unknown descriptor class \"XGroup\""},
        {one(R"({"Class": "XSpriteSetDescriptor", "ResourceId": "A"})"),
         "B.bdl: descriptor 0: the class holds objects (\"SpriteSetGroup\"), which a manifest entry cannot give"},
        {one(R"({"ResourceId": "A"})"), "B.bdl: descriptor 0: not an object with a \"Class\" string"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "A", "Colour": 1})"), "B.bdl: descriptor 0: the class has no field \"Colour\""},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "A", "SectionId": 256})"),
         "B.bdl: descriptor 0: \"SectionId\" is not a whole number from 0 to 255"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "A", "SectionId": -1})"),
         "B.bdl: descriptor 0: \"SectionId\" is not a whole number from 0 to 255"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": 7})"), "B.bdl: descriptor 0: \"ResourceId\" is not a string"},
        {one(R"({"Class": "XNullDescriptor"})"), "B.bdl: descriptor 0: ResourceId: an empty name"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "Bad-Name"})"),
         "B.bdl: descriptor 0: ResourceId: \"Bad-Name\" has a character other than letters, digits, blank, '.' and '_'"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": ")" + longName + "\"}"),
         "B.bdl: descriptor 0: ResourceId: \"aaaaaaaaaaaaaaaa...\" is longer than 255 bytes"},
        {one(R"({"Class": "XNullDescriptor", "ResourceId": "Big_Logo"}, {"Class": "XNullDescriptor", "ResourceId": "big.logo"})"),
         "B.bdl: descriptor 1: \"big.logo\" is the same name as \"Big_Logo\" to the name index"},
        {one(R"({"Class": "XCustomDescriptor", "ResourceId": "A", "SceneIndex": 1})"), "B.bdl: descriptor 0: scene 1 is not in SceneNames"},
        {one(R"({"Class": "XCustomDescriptor", "ResourceId": "A", "InitCallbackIndex": 1})"),
         "B.bdl: descriptor 0: \"InitCallbackIndex\" 1 is not -1 or an index of its list"},
        {one(R"({"Class": "XCustomDescriptor", "ResourceId": "A", "CustomDataIndex": 0})"),
         "B.bdl: descriptor 0: \"CustomDataIndex\" 0 is not -1 or an index of its list"},
        {R"({"BundleStrings": {"SceneNames": ["kSceneA", "kSceneA"]}})", "SceneNames: \"kSceneA\" is listed twice"},
        {R"({"BundleStrings": {"CallbackFunctions": ["aaaF", "aafa"]}})", "CallbackFunctions: \"aafa\" has the name hash of \"aaaF\""},
        {R"({"BundleStrings": {"SceneNames": ["Start"]}, "Bundles": [{"File": "Start.bdl", "Descriptors": []}]})",
         "Bundles: \"Start\" is listed twice"},
        {R"({"BundleStrings": {"SceneNames": ["k Scene!"]}})",
         "SceneNames: \"k Scene!\" has a character other than letters, digits, blank, '.' and '_'"},
        {R"({"Bundles": [{"File": "B.qim", "Descriptors": []}]})", "bundle 0: \"B.qim\" does not end in \".bdl\""},
    };
    for (const auto& c : cases) {
        // Read before Run raises m_n, so this folder and the case's manifest have the same number
        // and no case sees the output of another.
        const fs::path out = m_dir / ("bad" + std::to_string(m_n));
        std::string error;
        EXPECT_EQ(Run(c.manifest, out, &error), 1) << c.reason;
        // Run has raised m_n by now, so the manifest just compiled is one lower.
        const std::string path = (m_dir / ("m" + std::to_string(m_n - 1) + ".json")).string();
        // Compares the whole text, so a second line or a missing newline fails as well.
        EXPECT_EQ(error, "bdlc: " + path + ": " + c.reason + "\n");
        // Run created the folder, so being empty means that nothing was written, not that the
        // folder is missing.
        EXPECT_TRUE(fs::is_empty(out)) << c.reason;
    }
}

// Compiles the game's manifest twice and compares three sets of files: both fresh ones and the one
// the content build made. A difference between the fresh ones points at the compiler giving
// changing output, a difference from the built one at content that is out of date.
TEST_F(BundleCompilerTest, GameBundlesAreRebuiltByteForByte)
{
    // Compiled where it lies rather than through Run, which would copy it to the temporary folder,
    // away from the sources it names.
    const std::string manifest = QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json";
    const fs::path built = QIM_CONTENT_DIR "/Bundles";
    for (const char* folder : {"one", "two"}) {
        fs::create_directories(m_dir / folder);
        const std::string out = (m_dir / folder).string();
        const char* argv[] = {"bdlc", "--fonts", QIM_FONT_FOLDER, manifest.c_str(), out.c_str()};
        std::ostringstream err;
        ASSERT_EQ(RunBundleCompiler(5, argv, err), 0) << err.str();
    }
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(m_dir / "one")) {
        const std::string name = e.path().filename().string();
        const std::string bytes = Read(e.path());
        // A file missing from the other folder reads as empty and so shows up as a difference.
        EXPECT_EQ(bytes, Read(m_dir / "two" / name)) << name;
        EXPECT_EQ(bytes, Read(built / name)) << name;
        ++files;
    }
    // 33 bundles and BundleStrings.qim. The count also catches a loop that found too little to
    // compare, and changes when the manifest gains or loses a bundle.
    EXPECT_EQ(files, 34u);

    // The start-up binds every scene layer and callback name by hash; the tables hold them all.
    ASSERT_EQ(LoadFile(built / "BundleStrings.qim", true), S_OK);
    const char* scenes[] = {"kScenePreBlur", "kSceneLandscape", "kSceneWaterFront", "kSceneHUD", "kSceneBlur", "kSceneFrontendText",
                            "kScenePopup8"};
    // A name that is not in the tables gives E_FAIL, as the first test shows, so S_OK proves that
    // the manifest lists it. The number 1 is just something to bind.
    for (const char* s : scenes) EXPECT_EQ(grm->RegisterSceneName(s, 1), S_OK) << s;
    const char* callbacks[] = {"ConvertMesh", "LandscapeCreate", "LandscapeInstance", "CustomDrawCreate", "CustomDrawInstance",
                               "Create1x1Particle", "Create1x1AdditiveParticle", "Create2x2Particle", "Create2x2AdditiveParticle",
                               "Create4x4Particle", "Create4x4AdditiveParticle"};
    for (const char* c : callbacks) EXPECT_EQ(grm->RegisterCallback(c, nullptr), S_OK) << c;
    // Loads with null functions bound to the callbacks, since no instance is made here.
    EXPECT_EQ(LoadFile(built / "Startup.bdl", false), S_OK);
}

// The game folder's bundles as the start-up opens them, by storage path: each loads, holds every
// descriptor its manifest entry lists (found by name, of the entry's kind) and unloads again.
TEST_F(BundleCompilerTest, EveryBuiltGameBundleLoadsByItsPathWithEveryDescriptor)
{
    // The game folder and the default storage are shared by the whole process, so the old folder
    // is kept to be put back at the end.
    const std::string oldGameFolder = GetGameFolder();
    SetGameFolder(QIM_CONTENT_DIR);
    QimPtr<XMultiStorage> chain = static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
    QimPtr<IXStorage> files;
    files.Attach(XIPhoneStorage::Create(""));
    ASSERT_EQ(chain->AddStorage(files), S_OK);
    // Lets "bundles:/Startup.bdl" stand for that file in the built Bundles folder.
    ASSERT_EQ(chain->AddAlias("bundles", QIM_CONTENT_DIR "/Bundles", nullptr), S_OK);
    // The manager gets plain paths below and no storage, so the chain with the alias has to be the
    // default before the first load.
    SetDefaultStorage(chain);
    // Completes the pools: with the null and custom kinds from SetUp, all six kinds in the table
    // below have one.
    for (uint32_t kind : {kResourceSpriteSet, kResourceText, kResourceBitmap, kResourceMesh}) ASSERT_EQ(grm->SetPoolSize(kind, 2), S_OK);
    // The tables come first, then the callbacks, then the bundles, the same order as in the first
    // test.
    ASSERT_EQ(grm->LoadBundleStringTables("bundles:/BundleStrings.qim"), S_OK);
    for (const char* c : {"LandscapeCreate", "LandscapeInstance", "CustomDrawCreate", "CustomDrawInstance"})
        ASSERT_EQ(grm->RegisterCallback(c, nullptr), S_OK);

    // The expectations come from the source manifest itself, so a descriptor added there is
    // checked without a change to this loop.
    const nlohmann::json manifest = nlohmann::json::parse(Read(QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json"));
    // Class name to resource kind. The lookup uses at(), which throws for a class that is not
    // listed, so a manifest with a new class fails here until the class is added.
    const std::map<std::string, uint32_t> kinds = {{"XSpriteSetDescriptor", kResourceSpriteSet},
                                                   {"XTextDescriptor", kResourceText},
                                                   {"XCustomDescriptor", kResourceCustom},
                                                   {"XBitmapDescriptor", kResourceBitmap},
                                                   {"XMeshDescriptor", kResourceMesh},
                                                   {"XNullDescriptor", kResourceNull}};
    size_t found = 0;
    for (const nlohmann::json& bundle : manifest["Bundles"]) {
        const std::string path = "bundles:/" + bundle["File"].get<std::string>();
        SCOPED_TRACE(path);
        // One bundle is loaded at a time and unloaded before the next, so a descriptor that is
        // found comes from this bundle and not from an earlier one.
        ASSERT_EQ(grm->LoadBundle(path.c_str()), S_OK);
        for (const nlohmann::json& entry : bundle["Descriptors"]) {
            IXBaseResourceDescriptor* d = grm->FindDescriptor(entry["ResourceId"].get<std::string>().c_str());
            // Ends the test on a missing descriptor, because d is used right after.
            ASSERT_TRUE(d) << entry["ResourceId"];
            EXPECT_EQ(d->GetKind(), kinds.at(entry["Class"].get<std::string>()));
            EXPECT_TRUE(d->IsBound());
            // The team skin placeholders: the four-byte images the skin pictures are copied into;
            // the front end's picture placeholder, whose image the fort and advert pictures replace,
            // is 512 x 512, the shop's fort pictures 64 x 128.
            const std::string name = entry["ResourceId"].get<std::string>();
            // The spelling matters: skins and forts have "Placeholder" with a small h, while
            // "AdPlaceHolder" has a capital one and is compared whole.
            const bool skin = name.rfind("Team", 0) == 0 && name.find("Placeholder") != std::string::npos;
            const bool advert = name == "AdPlaceHolder", fort = name.rfind("GeneralPlaceholder", 0) == 0;
            if (d->GetKind() == kResourceBitmap && (skin || advert || fort)) {
                // The bitmap's image hangs on the first texture stage of its sprite shader.
                const auto* map = static_cast<XOglTextureMap*>(static_cast<XBitmapDescriptor*>(d)->GetSpriteShader()->m_TextureStages[0]);
                EXPECT_EQ(map->GetTexture()->GetFormat(), kImageFormat_A8R8G8B8) << name;
                EXPECT_EQ(map->GetTexture()->GetWidth(), advert ? 512 : fort ? 64 : 256) << name;
                // An advert is 512 high. A skin is 256 high if its name holds "Large" and 128 if
                // not. A fort is 128 high whatever its name holds, so a large skin is 256 x 256,
                // another skin 256 x 128 and a fort 64 x 128.
                EXPECT_EQ(map->GetTexture()->GetHeight(), advert ? 512 : !fort && name.find("Large") != std::string::npos ? 256 : 128) << name;
            }
            ++found;
        }
        // Unloading has to succeed as well, under the same path as the load.
        ASSERT_EQ(grm->UnloadBundle(path.c_str()), S_OK);
    }
    // All descriptors of all bundles together. It shows that the loops ran over the full manifest,
    // and has to follow when entries are added or removed.
    EXPECT_EQ(found, 311u);
    // Puts back what the process shares, so that later tests do not open files through this chain.
    SetDefaultStorage(nullptr);
    SetGameFolder(oldGameFolder);
}

// A wrong command line gives 2, apart from the 1 of a refused manifest.
TEST_F(BundleCompilerTest, WrongCommandLineGivesTheUsage)
{
    std::ostringstream err;
    const char* argv[] = {"bdlc", "only-one"};
    EXPECT_EQ(RunBundleCompiler(2, argv, err), 2);
    // Searching backwards from position 0 can match nowhere but at the start, so the text has to
    // begin with the usage line and may go on after it.
    EXPECT_EQ(err.str().rfind("usage: bdlc [--fonts FOLDER] MANIFEST OUT-FOLDER\n", 0), 0u);
}

}  // namespace
