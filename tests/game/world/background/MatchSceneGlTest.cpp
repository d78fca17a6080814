// A match dressed in its theme on the test pbuffer, headless: the background manager builds
// the "Sport" scenery from the set-up store's record and asks the audio manager for its music;
// the theme's scenery and the sprites of its running ambient emitters come out in the pixels.
#include <bit>
#include <cstring>
#include <optional>

#include "AudioTest.h"
#include "BackgroundMan.h"
#include "BaseBackground.h"
#include "CustomDrawResourceTest.h"
#include "GameData.h"
#include "GameDataMan.h"
#include "GameFlow.h"
#include "MeshGlTest.h"
#include "MiniEmitterMan.h"
#include "OpenALSoundPlayer.h"
#include "TaskMan.h"
#include "ThemeRecord.h"
#include "XImage.h"

namespace {

class MatchSceneGl : public MeshGlTest {
protected:
    // Every scene the theme's emitters draw in: up to the snow behind the scenery (11).
    int32_t LayerCount() const override { return 12; }

    // Sprite sets of one frame over a single white texel, which the sprites' own colours tint.
    void LoadSpriteSets(std::initializer_list<const char*> names)
    {
        QimPtr<IXGraphSet> set = NewCustomDrawGraphSet();
        for (const char* name : names) {
            QimPtr<XImage> image = QimNewContainer<XImage>();
            image->SetFormat(kImageFormat_R5G6B5);
            image->SetWidth(1);
            image->SetHeight(1);
            image->SetMipLevels(1);
            ASSERT_GE(image->UpdateLayout(), 0);
            const uint8_t white[2] = {0xFF, 0xFF};
            std::memcpy(image->MakeDataWritable(), white, sizeof white);
            QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
            map->SetTexture(image);
            map->SetEnable(true);
            map->SetMagFilter(kFilterModeNearest);
            map->SetMinFilter(kFilterModeNearest);
            QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
            font->m_TextureStages.Append(map.get());
            font->m_CharCoords.MakeWritable(1)[0] = {0, 0};
            font->m_CharSizes.MakeWritable(1)[0] = {1, 1};
            QimPtr<XShape> shape = QimNewContainer<XShape>();
            shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
            shape->SetShader(font);
            QimPtr<XSpriteSetDescriptor> sprites = QimNewObject<XSpriteSetDescriptor>();
            sprites->SetResourceId(XString(name));
            sprites->SetShape(shape);
            set->AddGraph(&GUID_GeometryGraph, sprites.get(), sprites->GetName());
        }
        const std::string bytes = CustomDrawBundleBytes(set);
        ASSERT_EQ(resources->LoadBundleEx("sprites", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
};

void SetWord(AmbientEmitterDesc& d, uint32_t i, float value) { d.auWords[i] = std::bit_cast<uint32_t>(value); }

// Pixel i spans -1 + 0.25 i to -1 + 0.25 (i + 1) both ways. The scenery of "Sport" is the square
// of Tile at x 12 in its model: placed at (-12.5, -0.5) it would cover pixels 1-2 across and 1-2
// up; the idle clip it plays from the build moves it a unit, to 5-6 across. The emitter's particles stand still where
// they are born, (-0.5, 0.5) at depth 0, with half size 0.25: pixels 1-2 across and 5-6 up.
TEST_F(MatchSceneGl, TheThemeModelAndItsEmitterSpritesAreDrawnAndTheMusicIsAskedFor)
{
    FakeAudioDevice* device = StartTestAudio();
    ASSERT_TRUE(device);
    device->m_files["/res/Audio/Music/sport.caf"] = {};
    QimPtr<BaseTask> tasks(CreateTask(CLSID_TaskMan));
    ASSERT_TRUE(tasks);
    {
        GameDataMan store;
        store.Init();
        store.GetGameData()->SetThemeName(XString("Sport"));
        GameFlow flow;
        const ThemeRecord* sport = store.FindTheme("Sport");
        ASSERT_TRUE(sport);
        ASSERT_GE(sport->NumEmitters, 2u);
        const char* first = sport->Emitters[0].SpriteSet;
        const char* second = sport->Emitters[1].SpriteSet;
        ASSERT_STREQ(first, "confetti_Sport");
        ASSERT_STREQ(second, "confetti_Sport_002");
        LoadSpriteSets({first, second});

        QimPtr<BackgroundMan> man(static_cast<BackgroundMan*>(CreateTaskObject(CLSID_BackgroundMan)));
        ASSERT_TRUE(man);
        g_pTaskMan->SetRoot(man);
        g_pTaskMan->TimedUpdate(0);
        BaseBackground* background = man->GetBackground();
        ASSERT_TRUE(background);
        ASSERT_TRUE(background->GetScenery()->IsLoaded());
        ASSERT_TRUE(man->GetMusicTrack());
        const auto& music = OpenALSoundPlayer::GetInstance()->GetChannel(0);
        EXPECT_TRUE(music.bActive) << "the music request reached the player";
        EXPECT_STREQ(music.szPath, "/res/Audio/Music/sport.caf");

        // The record's emitters run with the scene but drift far outside this view; the same
        // record with a still emitter of its first sprite set in its first scene is placed
        // where the pbuffer sees it.
        ThemeRecord record = *sport;
        record.vBackgroundOffset[0] = -12.5f;
        record.vBackgroundOffset[1] = -0.5f;
        record.vBackgroundOffset[2] = 0.0f;
        record.NumEmitters = 1;
        AmbientEmitterDesc& still = record.Emitters[0];
        std::memset(still.auWords, 0, sizeof still.auWords);
        still.auWords[0] = still.auWords[1] = 0xFFFF00FFu;  // magenta, opaque, all the way
        still.auWords[2] = sport->Emitters[0].auWords[2];
        SetWord(still, 5, -0.5f);   // x from
        SetWord(still, 6, -0.5f);   // x to
        SetWord(still, 7, 0.5f);    // born at y
        SetWord(still, 8, 600.0f);  // top
        SetWord(still, 11, 0.1f);   // interval
        SetWord(still, 12, 0.25f);  // size
        background->Build(&record);
        XMeshInstance* scenery = background->GetScenery()->GetInstance();
        ASSERT_TRUE(scenery);
        ASSERT_EQ(scenery->SetColour(0, 1, 0, 1), S_OK);

        // Five frames of 0.07 s: 0.35 s, three particles of the still emitter by then.
        for (uint32_t frame = 1; frame <= 5; ++frame) g_pTaskMan->FrameUpdate(70 * frame);
        MiniEmitterMan* emitters = background->GetEmitters();
        ASSERT_TRUE(emitters);
        const MiniEmitter* made = emitters->GetEmitter(MiniEmitterMan::GetGroup(still.auWords[2]), 1);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetCount(), 3u);

        ASSERT_EQ(resources->Update(0.0f), S_OK);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        const Rgba kGreen = {0, 255, 0, 255}, kMagenta = {255, 0, 255, 255}, kGrey = {51, 51, 51, 255};
        ExpectAt({{5, 1}, {6, 2}}, kGreen, "the scenery in its idle pose");
        ExpectAt({{1, 5}, {2, 6}}, kMagenta, "the emitter's sprites");
        ExpectAt({{1, 1}, {2, 2}, {5, 5}, {3, 3}, {0, 7}}, kGrey, "clear");
        g_pTaskMan->ClearRoot();
    }
    tasks = nullptr;
    StopTestAudio();
}

}  // namespace
