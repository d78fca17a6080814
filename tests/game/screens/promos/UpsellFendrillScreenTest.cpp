// The other game's promotion over a plain holder screen: its picture's file by language and
// device, the tap anywhere that closes it, and the picture file that replaces the built-in
// pixels only when it matches them (a 2 x 2 sprite image made here; the game ships none).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/framework/windows/RootWindow.h"
#include "game/app/GameModule.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/screens/promos/UpsellFendrillScreen.h"
#include "net/service/AdvertPicture.h"
#include "src/scene/images/XImage.h"
#include "tests/frontend/TextTest.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// The tests point the resource folder at a temporary bundle, so the picture files a screen can
// find are the ones a test writes. The built-in picture exists only after LoadSprite, which has to
// run before the screen opens. Pixels then reads the sprite's image back, and comparing it before
// and after tells whether a file replaced it. The folder prefix and the seen key live outside the
// fixture: the prefix is put back at the end, the key reset at the start.
class FendrillUpsell : public TextTest {
protected:
    void QueueTestClasses() override
    {
        TextTest::QueueTestClasses();
        QueueGameModuleClasses();
    }
    void SetUp() override
    {
        TextTest::SetUp();
        // Kept because the prefix is global; TearDown puts it back for the tests that follow.
        m_oldPrefix = GetResourceFolderPrefix();
        // The slash at the end matters: relative paths are appended to the prefix as they are.
        m_prefix = m_folders.Writable() + "/bundle/";
        SetResourceFolderPrefix(m_prefix.c_str());
        // Cleared first, so that a set key afterwards is the work of the screen.
        SaveStore::GetInstance()->SetBool(UpsellFendrillScreen::kSeenKey, false);
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Holder", true);
    }
    void TearDown() override
    {
        // The front end closes while the test's prefix still holds, and is skipped when SetUp
        // never made one.
        if (frontend) {
            frontend->Shutdown();
            g_pTaskMan->RemoveChildTasks(frontend);
        }
        SetResourceFolderPrefix(m_oldPrefix.c_str());
        TextTest::TearDown();
    }
    BaseScreen* Current() const { return frontend->GetCurrentScreen(); }
    std::string CurrentClass() const { return Current() ? Current()->GetClass()->GetName() : "none"; }
    // Null when the push left another screen on top.
    UpsellFendrillScreen* Open()
    {
        UpsellFendrillScreen::ScreenStackPush();
        return CurrentClass() == "UpsellFendrillScreen" ? static_cast<UpsellFendrillScreen*>(Current()) : nullptr;
    }
    // The built-in sprite: a 2 x 2 A8R8G8B8 image of one grey.
    void LoadSprite()
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetWidth(2);
        image->SetHeight(2);
        image->SetFormat(kImageFormat_A8R8G8B8);
        // The layout is worked out from the width, height and format set above, so it comes after
        // them and before the pixels are asked for.
        ASSERT_EQ(image->UpdateLayout(), S_OK);
        ImageChain chain;
        ASSERT_TRUE(image->GetWritableChain(&chain));
        // 2 x 2 pixels of 4 bytes make 16 bytes of 0x80, the value the replacement test compares
        // with.
        std::memset(chain.pData, 0x80, chain.size);
        // The sheet carries the name the screen looks for.
        ASSERT_EQ(LoadMemory("upsell", KindBundle({NewSheet(UpsellFendrillScreen::kSprite, image.get()).get()})), S_OK);
    }
    // A TGA file of width x height pixels, each (1, 2, 3, alpha), at the bundle path.
    void WritePicture(const std::string& relative, uint32_t width, uint32_t height, uint8_t alpha = 4)
    {
        AdvertPixels pixels;
        pixels.width = width;
        pixels.height = height;
        // Four bytes a pixel, row after row. The default alpha of 4 matters: the reader drops the
        // alpha channel of a picture whose alphas are all 255.
        for (uint32_t i = 0; i < width * height; ++i) pixels.rgba.insert(pixels.rgba.end(), {1, 2, 3, alpha});
        // The bundle folder does not exist until the first picture is written.
        std::filesystem::create_directories(std::filesystem::path(m_prefix + relative).parent_path());
        ASSERT_TRUE(AdvertPicture::WriteTga(m_prefix + relative, pixels));
    }
    // The sprite's image as the loaded bundle holds it.
    std::vector<uint8_t> Pixels(UpsellFendrillScreen* pScreen) const
    {
        // No picture or no image gives an empty list, which never equals the 16 expected bytes.
        XImage* image = pScreen->m_pPicture ? pScreen->m_pPicture->GetTextureImage() : nullptr;
        if (!image) return {};
        const ConstImageChain chain = image->GetChain();
        // A copy, so the comparison does not depend on the image staying as it is.
        return std::vector<uint8_t>(chain.pData, chain.pData + chain.size);
    }

    StorageTestFolders m_folders;
    std::string m_oldPrefix, m_prefix;
};

TEST_F(FendrillUpsell, ThePictureFileFollowsTheLanguageAndTheDevice)
{
    // Indexed by language number. Numbers 5, 8 and 9 share the code of number 0, so they use the
    // same picture file.
    const char* codes[] = {"Eng", "Fre", "Spa", "Ger", "Ita", "Eng", "Jap", "Ned", "Eng", "Eng"};
    for (uint32_t language = 0; language < 10; ++language)
        EXPECT_STREQ(UpsellFendrillScreen::LanguageCode(language), codes[language]) << language;
    // The flag picks the folder and the language the file name: 3 gives Ger, and 5 falls to Eng in
    // the Ipad folder.
    EXPECT_EQ(UpsellFendrillScreen::PicturePath(3, false), m_prefix + "FendrillUpsell/FendrillUpsellGer.tga");
    EXPECT_EQ(UpsellFendrillScreen::PicturePath(5, true), m_prefix + "FendrillUpsellIpad/FendrillUpsellEng.tga");
}

TEST_F(FendrillUpsell, ATapAnywhereClosesItAndTheKeyStaysSet)
{
    UpsellFendrillScreen* screen = Open();
    ASSERT_TRUE(screen);
    // LoadSprite was not called, so there is nothing to draw, but the tap area must work all the
    // same.
    EXPECT_FALSE(screen->m_pPicture) << "no sprite ships";
    WindowHotSpot* spot = screen->m_pOverlayRoot->FindHotSpot(UpsellFendrillScreen::kTapHotSpot);
    ASSERT_TRUE(spot && spot->pCallback);
    EXPECT_EQ(spot->bEnabled, 1);
    EXPECT_EQ(spot->offset.x, 0.0f);
    EXPECT_EQ(spot->offset.y, 15.0f);
    // Half sizes: the area is 960 x 540 units around (0, 15).
    EXPECT_EQ(spot->fHalfWidth, 480.0f);
    EXPECT_EQ(spot->fHalfHeight, 270.0f);
    spot->pCallback->Trigger("", -1);
    frontend->Update(0);
    EXPECT_EQ(CurrentClass(), "BaseScreen");
    EXPECT_TRUE(SaveStore::GetInstance()->GetBool(UpsellFendrillScreen::kSeenKey));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(SaveStore::GetInstance()->GetBool(UpsellFendrillScreen::kSeenKey)) << "reopening keeps it";
}

TEST_F(FendrillUpsell, OnlyAFileOfTheBuiltInSizeAndFormatReplacesThePixels)
{
    // Loaded before the screen opens, because the screen looks its sprite up then.
    LoadSprite();
    const std::vector<uint8_t> builtIn(16, 0x80);
    // No file: the built-in picture stays.
    UpsellFendrillScreen* screen = Open();
    ASSERT_TRUE(screen && screen->m_pPicture);
    // A quarter turn in radians.
    EXPECT_EQ(screen->m_pPicture->GetRotationArray()[0], -1.5707964f);
    EXPECT_EQ(screen->m_pPicture->GetFrameCoordArray()[0].y, 0.0625f) << "a phone";
    EXPECT_EQ(Pixels(screen), builtIn);

    // The right format but 3 pixels wide instead of 2; a refused file must leave the image as it
    // was, not half written.
    WritePicture("wrong.tga", 3, 2);
    EXPECT_FALSE(screen->SetPicture((m_prefix + "wrong.tga").c_str()));
    EXPECT_EQ(Pixels(screen), builtIn);
    // Every alpha 255: the reader makes it R8G8B8, another format than the built-in image's.
    WritePicture("opaque.tga", 2, 2, 255);
    EXPECT_FALSE(screen->SetPicture((m_prefix + "opaque.tga").c_str()));
    EXPECT_EQ(Pixels(screen), builtIn);

    // The path the screen builds for language 0 on a phone. It is read while opening, so the
    // screen is closed and opened again and SetPicture is not called here.
    WritePicture("FendrillUpsell/FendrillUpsellEng.tga", 2, 2);
    screen->Back();
    frontend->Update(0);
    screen = Open();
    ASSERT_TRUE(screen && screen->m_pPicture);
    // Red 1, green 2, blue 3, alpha 4 in the image's byte order.
    EXPECT_EQ(Pixels(screen), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    // The new pixels also leave the image marked as changed.
    EXPECT_TRUE(screen->m_pPicture->GetTextureImage()->IsChanged());
}

}  // namespace
