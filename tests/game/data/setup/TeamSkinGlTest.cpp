// Team skins on the test pbuffer: a slot made once from its placeholder bitmap and repainted by
// every later build, the hat put where each device class has it, the poisoned slots, and the
// pictures that cannot be copied leaving the slot as it was.
#include "tests/ogl/DrawActionTest.h"

#include <functional>
#include <string>

#include "game/app/GameModule.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/world/BaseMesh.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ObjectFileBytes.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// The placeholders' own colour, which no picture below has.
constexpr Rgba kPlaceholder = {9, 9, 9, 9};

// An image of the size whose every pixel is the colour.
XImage* FilledImage(ImageFormat format, uint16_t width, uint16_t height, std::vector<uint8_t> pixel)
{
    XImage* image = QimNewContainer<XImage>();
    image->SetFormat(format);
    image->SetWidth(width);
    image->SetHeight(height);
    image->SetMipLevels(1);
    // The pixel array is sized from the format, sides and mip count set above, so the layout has
    // to come before the bytes are filled.
    EXPECT_EQ(image->UpdateLayout(), S_OK);
    uint8_t* data = image->MakeDataWritable();
    // The pixel's bytes repeat through the whole array: with a four-byte pixel, byte 5 gets
    // pixel[1]. A one-byte pixel gives every byte the same value, which the copy test relies on.
    // The pixel must not be empty, since its size is the divisor.
    for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) data[i] = pixel[i % pixel.size()];
    return image;
}

// A bitmap descriptor whose one frame is the whole image, as the bundle compiler makes them.
QimPtr<XBitmapDescriptor> Placeholder(const std::string& name, uint16_t width, uint16_t height)
{
    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    // The single character starts at (0, 0) and has size (1, 1) in texture coordinates, so it
    // covers the whole texture.
    Fill<XMath::XCoord2f>(font->m_CharCoords, {{0, 0}});
    Fill<XMath::XVector2f>(font->m_CharSizes, {{1, 1}});
    XOglTextureMap* map = QimNewContainer<XOglTextureMap>();
    map->SetEnable(true);
    map->SetTexture(FilledImage(kImageFormat_A8R8G8B8, width, height, {kPlaceholder.begin(), kPlaceholder.end()}));
    font->m_TextureStages.Append(map);
    QimPtr<XBitmapDescriptor> d = QimNewObject<XBitmapDescriptor>();
    d->SetResourceId(XString(name.c_str()));
    d->SetSpriteShader(font);
    d->SetImageSize(width, height);
    d->SetLayout({{}, 1, 1, width, height, 1});
    return d;
}

// Every placeholder of both device classes: 256 x 128 on the phone, 256 x 256 on the tablet.
std::string PlaceholderBundle()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    // QueryInterface hands over a counted reference, which Attach takes on without adding another.
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    if (!set) return {};
    // Names count teams from 1 while BuildTeamSkin counts from 0: its team 1 on a phone uses
    // "TeamSmall2SkinPlaceholder". Four teams, two kinds and two sizes make sixteen bitmaps.
    for (int team = 1; team <= 4; ++team)
        for (const char* kind : {"Skin", "Poison"})
            for (const char* size : {"Small", "Large"}) {
                const std::string name = std::string("Team") + size + std::to_string(team) + kind + "Placeholder";
                QimPtr<XBitmapDescriptor> d = Placeholder(name, 256, size[0] == 'S' ? 128 : 256);
                set->AddGraph(&GUID_GeometryGraph, d.get(), name.c_str());
            }
    return ObjectFileBytes(set.get());
}

// A 32-bit TGA file, rows from the bottom as the format stores them: pixel(x, r) gives the
// R, G, B, A of column x in stored row r.
std::string Tga32(uint16_t width, uint16_t height, const std::function<Rgba(uint32_t, uint32_t)>& pixel)
{
    // All header bytes not set below stay zero, which means no image id, no colour map and an
    // origin at the bottom left. Type 2 is uncompressed true colour, and the sides are
    // little-endian: a width of 256 is stored as 0, 1. The last two bytes give 32 bits a pixel, 8
    // of them alpha.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width & 0xFF), bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF), bytes[15] = char(height >> 8);
    bytes[16] = 32, bytes[17] = 8;
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t x = 0; x < width; ++x) {
            const Rgba c = pixel(x, r);
            // TGA stores blue first, so R and B change places here.
            bytes += {char(c[2]), char(c[1]), char(c[0]), char(c[3])};
        }
    return bytes;
}

std::string Flat(uint16_t width, uint16_t height, Rgba colour)
{
    return Tga32(width, height, [&](uint32_t, uint32_t) { return colour; });
}

// The R, G, B, A bytes of column x in row r of a four-byte image.
Rgba PixelOf(const XImage* image, uint32_t x, uint32_t r)
{
    // Rows are found by the image's own stride. The column step is fixed at four bytes, so this
    // suits no three-byte or palette image.
    const uint8_t* p = image->GetData().GetData() + r * image->GetStrides()[0] + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The alphas stay below 255 on purpose: a fully opaque picture is read as R8G8B8, which does not
// match the slot's format and would not be copied.
const Rgba kRed = {200, 30, 30, 200}, kGreen = {30, 200, 60, 200}, kPoison = {90, 160, 20, 250};

// Gives each test a GameDataMan over real picture files in a test folder and a bundle of
// placeholders. A build reads the files by name and paints them into the placeholder's image;
// tests then look at that image's bytes through SlotImage, or at the drawn result through
// DrawThrough.
class TeamSkinGl : public DrawActionTest {
protected:
    void QueueTestClasses() override
    {
        DrawActionTest::QueueTestClasses();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void SetUp() override
    {
        DrawActionTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        SaveStore::Reset();
        // The device type outlives a test, and the hat test changes it, so it is set here and put
        // back in TearDown. Type 5 takes the small pictures and type 6 the large ones.
        SetDeviceType(5);
        SetResourceFolderPrefix((folders.Game() + "/").c_str());
        grm = NewMeshResourceManager(2, 8);
        ASSERT_TRUE(grm);
        const std::string bundle = PlaceholderBundle();
        // The placeholders must be loaded before the first build, because a slot is made from its
        // placeholder.
        ASSERT_EQ(grm->LoadBundleEx("skins", bundle.data(), static_cast<uint32_t>(bundle.size())), S_OK);
        man = std::make_unique<GameDataMan>();
        Addon("SkinSmall01", Flat(256, 128, kRed));
        Addon("SkinSmall02", Flat(256, 128, kGreen));
        // Large skin 1 is green where small skin 1 is red, so a pixel tells which device class's
        // file was used.
        Addon("SkinLarge01", Flat(256, 256, kGreen));
        Addon("PoisonSmallSkin", Flat(256, 128, kPoison));
        // The hats: stored row r, column x holds (x, r, 77, 255 - r) (255 - 0 would make the
        // picture look opaque to nobody: alpha varies).
        const auto hat = [](uint32_t x, uint32_t r) { return Rgba{uint8_t(x), uint8_t(r), 77, uint8_t(255 - r)}; };
        // Both device classes get the same hat pixels, so the tests differ only in where the hat
        // lands.
        Addon("hat007", Tga32(128, 128, hat));
        Addon("hat007ipad", Tga32(128, 128, hat));
        Addon("hat009", Tga32(200, 200, hat));
    }
    void TearDown() override
    {
        // The holder of the skins and the meshes that wear them go before the resource manager
        // whose bundle supplied the images, and the base class is torn down last.
        man.reset();
        meshes.clear();
        grm = nullptr;
        ReleaseMeshBundleState();
        SaveStore::Reset();
        SetDeviceType(5);
        DrawActionTest::TearDown();
    }

    void Addon(const std::string& name, const std::string& bytes)
    {
        StorageTestFolders::WriteFile(folders.Game() + "/PellumAddons/" + name + ".tga", bytes);
    }
    // The cut-out creature model, loaded.
    BaseMesh* Creature()
    {
        QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
        EXPECT_TRUE(mesh);
        // ASSERT macros need a void function, so a failed creation is reported by EXPECT and then
        // answered with null.
        if (!mesh) return nullptr;
        mesh->Init();
        mesh->SetMesh("Pellum");
        mesh->LoadMesh(0);
        EXPECT_TRUE(mesh->IsLoaded());
        // This reference keeps the mesh alive until TearDown, so callers can use the plain pointer
        // for the whole test.
        meshes.push_back(mesh);
        return mesh.get();
    }
    static XImage* SlotImage(XSimpleShader* shader)
    {
        return static_cast<XOglTextureMap*>(shader->m_TextureStages[0])->GetTexture();
    }
    // The whole view drawn through the shader with texture coordinates 0 to 1 in white.
    Rgba DrawThrough(XSimpleShader* shader)
    {
        // The shape of an earlier call is removed and the view cleared, so the pixel read back
        // comes from this shader alone. Drawing also uploads a changed image, which resets its
        // IsChanged flag.
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        XShape* shape = QimNewContainer<XShape>();
        shape->SetShader(shader);
        shape->SetGeometry(TexturedQuad());
        m_root->GetChildren().Append(shape);
        EXPECT_EQ(m_action->Apply(m_root.get()), S_OK);
        return ReadPixel(4, 4);
    }

    StorageTestFolders folders;
    QimPtr<XGraphicalResourceManager> grm;
    std::unique_ptr<GameDataMan> man;
    std::vector<QimPtr<BaseMesh>> meshes;
};

TEST_F(TeamSkinGl, ASlotBuiltTwiceKeepsItsShaderAndShowsTheSecondSkin)
{
    BaseMesh* mesh = Creature();
    // The arguments are hat number, skin number, team slot, the mesh to dress (or null) and
    // whether the skin is poisoned. No file exists for hat 0, so only the skin is painted.
    QimPtr<XSimpleShader> first = man->BuildTeamSkin(0, 1, 2, mesh, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(mesh->GetTextureOverride(), first.get()) << "the mesh wears the skin";
    auto* map = static_cast<XOglTextureMap*>(first->m_TextureStages[0]);
    EXPECT_TRUE(map->GetEnable());
    EXPECT_EQ(map->GetAddressModeS(), kAddressModeClamp);
    EXPECT_EQ(map->GetAddressModeT(), kAddressModeClamp);
    EXPECT_EQ(SlotImage(first)->GetWidth(), 256);
    EXPECT_TRUE(SlotImage(first)->IsChanged());
    ExpectNear(DrawThrough(first), kRed, "the first skin");
    EXPECT_FALSE(SlotImage(first)->IsChanged()) << "uploaded";

    QimPtr<XSimpleShader> second = man->BuildTeamSkin(0, 2, 2, Creature(), false);
    EXPECT_EQ(second.get(), first.get()) << "one shader a slot";
    EXPECT_EQ(second->m_TextureStages[0], map);
    // The image was already uploaded by the first draw. Unless repainting marks it changed again,
    // the next draw would still show red.
    EXPECT_TRUE(SlotImage(second)->IsChanged()) << "to be uploaded again";
    ExpectNear(DrawThrough(second), kGreen, "the second skin");
    EXPECT_EQ(man->GetTeamSkinShader(2).get(), first.get());
    // Slots 0, 1 and 3 belong to the other teams, and 6 is the poisoned slot of this same team, 4
    // + 2.
    for (uint32_t other : {0u, 1u, 3u, 6u}) EXPECT_FALSE(man->GetTeamSkinShader(other)) << other;
}

TEST_F(TeamSkinGl, PoisonedSkinsHaveSlotsFourToSevenAndNoSlotEight)
{
    EXPECT_FALSE(man->GetTeamSkinShader(5)) << "never built";
    // A poisoned skin goes to slot 4 + team, so team 1 lands in slot 5.
    QimPtr<XSimpleShader> poisoned = man->BuildTeamSkin(0, 1, 1, Creature(), true);
    ASSERT_TRUE(poisoned);
    EXPECT_EQ(man->GetTeamSkinShader(5).get(), poisoned.get());
    EXPECT_FALSE(man->GetTeamSkinShader(1)) << "the normal skin of the team is another slot";
    EXPECT_FALSE(man->GetTeamSkinShader(8));
    EXPECT_FALSE(man->GetTeamSkinShader(0xFFFFFFFFu));
    // Skin 1 would be red; the poisoned file's name carries no skin number.
    EXPECT_EQ(PixelOf(SlotImage(poisoned), 0, 0), kPoison) << "the poisoned picture, whatever the skin number";
    ExpectNear(DrawThrough(poisoned), kPoison, "the poisoned skin");

    DebugCapture log;
    EXPECT_FALSE(man->BuildTeamSkin(0, 1, 4, nullptr, false)) << "no team slot 4";
    EXPECT_NE(log.Text().find("team slot 4"), std::string::npos);
    // Index 4 is the poisoned slot of team 0, so a normal build for team 4 must be refused rather
    // than land there.
    EXPECT_FALSE(man->GetTeamSkinShader(4));
}

TEST_F(TeamSkinGl, InitReleasesEverySlotAndTheNextBuildStartsFromThePlaceholder)
{
    // Holding this pointer keeps the old shader and its texture map alive past Init, so the new
    // objects cannot reuse their addresses and the inequality checks below mean something.
    QimPtr<XSimpleShader> before = man->BuildTeamSkin(0, 1, 0, nullptr, false);
    ASSERT_TRUE(before);
    // Team 3 poisoned is slot 7, so the first and the last slot are both filled before Init.
    ASSERT_TRUE(man->BuildTeamSkin(0, 1, 3, nullptr, true));
    const auto* oldMap = static_cast<XOglTextureMap*>(before->m_TextureStages[0]);
    man->Init();
    // The second call runs over slots that are already empty.
    man->Init();
    for (uint32_t slot = 0; slot < GameDataMan::kNumTeamSkins; ++slot) EXPECT_FALSE(man->GetTeamSkinShader(slot)) << slot;
    // A new shader and texture map over the placeholder's image, painted again.
    QimPtr<XSimpleShader> after = man->BuildTeamSkin(0, 2, 0, nullptr, false);
    ASSERT_TRUE(after);
    EXPECT_NE(after.get(), before.get());
    EXPECT_NE(after->m_TextureStages[0], oldMap);
    // Only the shader and map are new. The image is shared, so it still holds the earlier skin
    // until the build repaints it, and the old shader shows the new picture too.
    EXPECT_EQ(SlotImage(after), SlotImage(before)) << "the placeholder bitmap's image";
    EXPECT_EQ(PixelOf(SlotImage(after), 5, 5), kGreen);
    EXPECT_EQ(man->GetTeamSkinShader(0).get(), after.get());
}

// The phone's hat lies from pixel 128 of row 0, the tablet's from column 0 of row 128; the
// hat's pixel (x, r) holds (x, r, 77, 255 - r).
TEST_F(TeamSkinGl, TheHatLiesWhereTheDeviceClassHasIt)
{
    // The plain image pointer stays valid because the slot keeps the shader that owns it.
    XImage* phone = SlotImage(man->BuildTeamSkin(7, 1, 0, nullptr, false));
    EXPECT_EQ(PixelOf(phone, 128, 0), (Rgba{0, 0, 77, 255}));
    EXPECT_EQ(PixelOf(phone, 255, 127), (Rgba{127, 127, 77, 128}));
    // Column 200 is 72 past the hat's left edge at 128, so it shows hat pixel (72, 3) with alpha
    // 255 - 3 = 252.
    EXPECT_EQ(PixelOf(phone, 200, 3), (Rgba{72, 3, 77, 252}));
    EXPECT_EQ(PixelOf(phone, 127, 0), kRed) << "the skin left of the hat";
    EXPECT_EQ(PixelOf(phone, 0, 127), kRed);

    SetDeviceType(6);
    // Team 3 is used because slot 0 was already made from the small placeholder, and a slot keeps
    // the image it was made with.
    XImage* tablet = SlotImage(man->BuildTeamSkin(7, 1, 3, nullptr, false));
    EXPECT_EQ(tablet->GetHeight(), 256) << "the large placeholder";
    EXPECT_EQ(PixelOf(tablet, 0, 128), (Rgba{0, 0, 77, 255}));
    // Row 255 is 127 past the hat's first row at 128, so the corner shows hat pixel (127, 127).
    EXPECT_EQ(PixelOf(tablet, 127, 255), (Rgba{127, 127, 77, 128}));
    EXPECT_EQ(PixelOf(tablet, 0, 127), kGreen) << "SkinLarge01 below the hat";
    EXPECT_EQ(PixelOf(tablet, 128, 128), kGreen) << "right of the hat";
}

TEST_F(TeamSkinGl, AHatLargerThanTheSlotIsClipped)
{
    // From column 128 only 128 of the hat's 200 columns and 128 of its 200 rows fit.
    XImage* slot = SlotImage(man->BuildTeamSkin(9, 1, 0, nullptr, false));
    EXPECT_EQ(PixelOf(slot, 255, 127), (Rgba{127, 127, 77, 128}));
    EXPECT_EQ(PixelOf(slot, 128, 0), (Rgba{0, 0, 77, 255}));
    EXPECT_EQ(slot->GetData().GetCount(), 256u * 128 * 4);
}

TEST_F(TeamSkinGl, PicturesThatCannotBeCopiedLeaveTheSlotAsItWas)
{
    XImage* slot = SlotImage(man->BuildTeamSkin(0, 1, 0, nullptr, false));
    ASSERT_EQ(PixelOf(slot, 5, 5), kRed);
    DebugCapture log;
    // A skin no file holds.
    EXPECT_TRUE(man->BuildTeamSkin(0, 5, 0, nullptr, false));
    EXPECT_EQ(PixelOf(slot, 5, 5), kRed);
    EXPECT_NE(log.Text().find("no picture \"SkinSmall05\""), std::string::npos) << log.Text();
    // An opaque picture reads as R8G8B8: another format than the skin's.
    Addon("SkinSmall06", Flat(256, 128, {1, 2, 3, 255}));
    log.Clear();
    man->BuildTeamSkin(0, 6, 0, nullptr, false);
    EXPECT_EQ(PixelOf(slot, 5, 5), kRed);
    EXPECT_NE(log.Text().find("not copied"), std::string::npos) << log.Text();
    // So does an opaque hat, whose rows are three bytes a pixel.
    Addon("hat011", Flat(128, 128, {1, 2, 3, 255}));
    log.Clear();
    man->BuildTeamSkin(11, 1, 0, nullptr, false);
    // Skin 1 is painted red again and then the hat is refused. Column 130 lies in the hat's area,
    // so red there shows that none of it was written.
    EXPECT_EQ(PixelOf(slot, 130, 2), kRed);
    EXPECT_NE(log.Text().find("four bytes a pixel"), std::string::npos) << log.Text();

    // Without its placeholder a slot is never made.
    ASSERT_EQ(grm->UnloadBundle("skins"), S_OK);
    log.Clear();
    EXPECT_FALSE(man->BuildTeamSkin(0, 1, 1, nullptr, false));
    EXPECT_FALSE(man->GetTeamSkinShader(1));
    EXPECT_NE(log.Text().find("TeamSmall2SkinPlaceholder"), std::string::npos) << log.Text();
}

// Byte copies of at most the smaller pixel array, and the palette of palette images.
TEST_F(TeamSkinGl, CopySkinImageCopiesAtMostTheSmallerArray)
{
    // The slot holds 4 x 4 x 4 = 64 bytes, the small picture 16 and the big one 256, so the copies
    // stop at 16 and at 64 bytes.
    QimPtr<XImage> slot = FilledImage(kImageFormat_A8R8G8B8, 4, 4, {1});
    QimPtr<XImage> small = FilledImage(kImageFormat_A8R8G8B8, 2, 2, {7});
    ASSERT_TRUE(GameDataMan::CopySkinImage(slot, small));
    const uint8_t* d = slot->GetData().GetData();
    EXPECT_EQ(d[15], 7);
    EXPECT_EQ(d[16], 1) << "past the picture's 16 bytes";
    QimPtr<XImage> big = FilledImage(kImageFormat_A8R8G8B8, 8, 8, {3});
    ASSERT_TRUE(GameDataMan::CopySkinImage(slot, big));
    EXPECT_EQ(slot->GetData().GetCount(), 64u);
    EXPECT_EQ(slot->GetData().GetData()[63], 3);
    EXPECT_FALSE(GameDataMan::CopySkinImage(slot, QimPtr<XImage>(FilledImage(kImageFormat_R8G8B8, 4, 4, {5}))));
    // Still the big picture's value: a picture of another format is refused before any byte is
    // written.
    EXPECT_EQ(slot->GetData().GetData()[0], 3);

    QimPtr<XImage> indexed = FilledImage(kImageFormat_P8, 4, 4, {0});
    QimPtr<XImage> picture = FilledImage(kImageFormat_P8, 4, 4, {2});
    for (auto [image, entry] : {std::pair{indexed.get(), uint8_t{0}}, std::pair{picture.get(), uint8_t{200}}}) {
        QimPtr<XPalette> palette = QimNewContainer<XPalette>();
        palette->SetFormat(kPaletteFormat_R8G8B8A8);
        palette->SetIndexSize(8);
        uint8_t* bytes = palette->GetData().MakeWritable(1024);
        // 256 entries of four bytes make 1024. The picture's palette repeats 200 to 203 and the
        // slot's 0 to 3, so byte 1023, with 1023 % 4 = 3, reads 203 once the palette is copied.
        for (uint32_t i = 0; i < 1024; ++i) bytes[i] = uint8_t(entry + i % 4);
        image->SetPalette(palette);
    }
    ASSERT_TRUE(GameDataMan::CopySkinImage(indexed, picture));
    EXPECT_EQ(indexed->GetData().GetData()[15], 2);
    EXPECT_EQ(indexed->GetPalette()->GetData().GetData()[0], 200);
    EXPECT_EQ(indexed->GetPalette()->GetData().GetData()[1023], 203);
}

}  // namespace
