// The game's particles as the content build makes them: the built bundles loaded as the match
// and as the front end load them, every emitter of the built "ParticleData.qim" drawing with a
// particle descriptor that its creator built from a bitmap, every effect the game starts drawing
// on the test pbuffer, the 4 x 4 flame sheet's frame 5 on its sixth cell, and every ambient sprite
// set of the theme backgrounds drawing from its theme's bundle, and the Hawaii scenery's anchor
// of the volcano's smoke.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/world/landscape/LevelPicture.h"
#include "src/app/data/XDataBank.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/render/ContentFrameTest.h"

namespace {

constexpr int kSide = 128;

// The bundles of the match and of the front end (normal devices), as the game flow loads them.
const char* const kMatchBundles[] = {"NormalSuper.bdl", "SuperBundle.bdl", "GameBundle.bdl", "NormalGame.bdl"};
const char* const kFrontEndBundles[] = {"NormalSuper.bdl", "SuperBundle.bdl", "FrontEndBundle.bdl", "NormalFrontend.bdl"};

// The effects the game starts by name.
const char* const kEffects[] = {
    "Explosion", "ExplosionDark", "ExplosionLight", "Cluster", "ClusterDark", "ClusterLight", "Dynamite", "DynamiteDark",
    "DynamiteLight", "Mine", "MineDark", "MineLight", "GasStrike", "DudMine", "PellumBlastedTrail", "markedForDeath01",
    "markedForDeath02", "markedForDeath03", "mag_attract", "mag_repell", "Teleport", "pneumatic_drill", "Lightning",
    "FlakCloud", "Idol", "DH_PetrolBombFire", "bunkerbombB", "Boomerang", "ShotgunHit", "ShotgunShoot", "UziHit", "Uzi",
    "BazookaTrail", "Meteor", "Supertrail", "DropEffect", "BigExplosion", "BigExplosionDark", "BigExplosionLight",
    "DBallExplosion", "bunkerbombA", "FirePunch", "SentryGunBullets", "SentryGunSmoke", "SGDsmoke"};

// The sprite sets the theme records name for their mini emitters, by the bundle that holds them.
const struct {
    const char* bundle;
    std::vector<const char*> sets;
} kAmbientSets[] = {
    {"GameBundle.bdl", {"WPSP_SpriteSet_003"}},
    {"ManhattanTheme.bdl", {"manhattan01", "manhattan02"}},
    {"MedievalTheme.bdl", {"confetti_Medieval_003", "confetti_Medieval_002"}},
    {"SportTheme.bdl", {"confetti_Sport", "confetti_Sport_002"}},
    {"ConstructionTheme.bdl", {"confetti_Construction_003", "confetti_Construction_002"}},
    {"CheeseTheme.bdl", {"confetti_Cheese", "confetti_Cheese_002"}},
    {"EnglandTheme.bdl", {"EngWind001", "EngWind002", "EngWind003", "EngWind004"}},
    {"LondonTheme.bdl", {"confetti_london", "confetti_london002", "confetti_london003"}},
    {"HawaiiTheme.bdl", {"confetti_hawaii", "WPSP_SpriteSet_016", "WPSP_SpriteSetAdditive_003"}},
    {"SpaceTheme.bdl", {"confetti_space", "confetti_space_002", "confetti_space_003"}},
    {"HellTheme.bdl", {"confetti_hell"}},
    {"JungleTheme.bdl", {"confetti_jungle_003", "confetti_jungle_002", "confetti_jungle"}},
    {"FortsTheme.bdl", {"confetti_Forts_003", "confetti_Forts_002"}},
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ContentParticleFrame : public ContentFrameTest {
protected:
    void SetUp() override
    {
        ContentFrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenContentFrame(kSide, kSide));
        service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
        ASSERT_TRUE(service);
        manager = NewGreyScreenManager(kSide, kSide, 1);
        ASSERT_TRUE(manager);
        // 128 units across, the origin in the middle.
        const XProjectionParameters units = {-64, 64, -64, 64, -1000, 1000, 1};
        ASSERT_EQ(manager->GetCamera(0)->SetProjectionParameters(&units), S_OK);
        ASSERT_EQ(resources->LoadBundleStringTables("bundles:/BundleStrings.qim"), S_OK);
        for (const char* scene : {"kSceneBackgroundParticles", "kSceneForegroundParticles"})
            ASSERT_EQ(resources->RegisterSceneName(scene, 0), S_OK);
        const std::pair<const char*, HRESULT (*)(XCustomDescriptor*)> creators[] = {
            {"Create1x1Particle", &ParticleService::Create1x1CustomResource},
            {"Create1x1AdditiveParticle", &ParticleService::Create1x1AdditiveCustomResource},
            {"Create2x2Particle", &ParticleService::Create2x2CustomResource},
            {"Create2x2AdditiveParticle", &ParticleService::Create2x2AdditiveCustomResource},
            {"Create4x4Particle", &ParticleService::Create4x4CustomResource},
            {"Create4x4AdditiveParticle", &ParticleService::Create4x4AdditiveCustomResource}};
        for (const auto& [name, creator] : creators)
            ASSERT_EQ(resources->RegisterCallback(name, reinterpret_cast<XResourceCallback>(creator)), S_OK);

        QimPtr<IXSerializable> root;
        ASSERT_EQ(LoadObjectFromFile(QIM_GAME_DATA_DIR "/Particles/ParticleData.qim", root.Receive()), S_OK);
        ASSERT_TRUE(root && ClassDerivesFrom(root->GetClass(), XDataBank::GetClassObject()));
        bank = static_cast<XDataBank*>(root.get());
    }
    void TearDown() override
    {
        if (service) {
            service->KillAllEmitters();
            service->Update(0);
        }
        bank = nullptr;
        manager = nullptr;
        service = nullptr;
        ContentFrameTest::TearDown();
    }
    void LoadBundles(const std::vector<const char*>& names)
    {
        for (const char* name : names) ASSERT_EQ(resources->LoadBundle((std::string("bundles:/") + name).c_str()), S_OK) << name;
    }
    XParticleEmitter* Emitter(const std::string& name)
    {
        for (XContainerResourceDetails* d : bank->m_ContainerResources)
            if (name == d->GetName().c_str()) return static_cast<XParticleEmitter*>(d->GetValue());
        return nullptr;
    }
    // The pixels that are not the clear grey.
    static int Drawn()
    {
        std::vector<uint8_t> shot(size_t{kSide} * kSide * 4);
        g_gl.ReadPixels(0, 0, kSide, kSide, xgl::RGBA, xgl::UNSIGNED_BYTE, shot.data());
        int drawn = 0;
        for (size_t i = 0; i < shot.size(); i += 4)
            if (std::abs(shot[i] - 51) > 3 || std::abs(shot[i + 1] - 51) > 3 || std::abs(shot[i + 2] - 51) > 3) ++drawn;
        return drawn;
    }
    // Every emitter of every effect resolves to a particle graph, and every effect draws.
    void EveryEffectDraws()
    {
        for (XContainerResourceDetails* d : bank->m_ContainerResources) {
            const char* resource = static_cast<XParticleEmitter*>(d->GetValue())->GetGraphicalResource().c_str();
            SCOPED_TRACE(resource);
            IXBaseResourceDescriptor* found = resources->FindDescriptor(resource);
            ASSERT_TRUE(found);
            ASSERT_EQ(found->GetKind(), kResourceCustom);
            EXPECT_TRUE(static_cast<XCustomDescriptor*>(found)->GetGraph()) << "the creator found its bitmap";
        }
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        EXPECT_EQ(Drawn(), 0) << "the particle bitmaps themselves draw nothing";
        uint32_t now = 1000;
        service->FrameUpdate(now);  // the first frame sets the service's clock going
        for (const char* effect : kEffects) {
            SCOPED_TRACE(effect);
            std::istringstream blocks(Read(std::string(QIM_GAME_DATA_DIR "/Particles/") + effect + ".txt"));
            std::vector<QimPtr<XEmitterEntity>> running;
            for (std::string line; std::getline(blocks, line);) {
                if (line.rfind("Name = ", 0) != 0) continue;
                XParticleEmitter* d = Emitter(line.substr(7));
                ASSERT_TRUE(d) << line;
                running.emplace_back();
                running.back().Attach(service->CreateEmitter(d, nullptr, nullptr, 255));
                ASSERT_TRUE(running.back() && running.back()->GetInstance());
                running.back()->SetPosition(XMath::XVector3f{0.0f, 0.0f, 0.0f});
            }
            ASSERT_FALSE(running.empty());
            // 240 ms of the service's clock after the start, the emitters moving across (a
            // missile trail emits along its way); the most pixels drawn in one frame of them.
            int most = 0;
            for (int step = 0; step < 6; ++step) {
                for (const QimPtr<XEmitterEntity>& e : running) e->SetPosition(XMath::XVector3f{-30.0f + 10.0f * step, 0.0f, 0.0f});
                service->FrameUpdate(now += 40);
                ASSERT_EQ(manager->RenderFrame(16), S_OK);
                most = std::max(most, Drawn());
            }
            EXPECT_GT(most, 0);
            if (std::string(effect) == "BigExplosion" || std::string(effect) == "Explosion") WriteFrame(effect);
            service->KillAllEmitters();
            service->Update(0);
        }
    }
    // The frame as a PNG file in the frame gallery's folder, to be looked at (rows from the top).
    static void WriteFrame(const char* pName)
    {
        std::vector<uint8_t> shot(size_t{kSide} * kSide * 4), rows(shot.size()), png;
        g_gl.ReadPixels(0, 0, kSide, kSide, xgl::RGBA, xgl::UNSIGNED_BYTE, shot.data());
        for (int y = 0; y < kSide; ++y) std::copy_n(&shot[size_t(kSide - 1 - y) * kSide * 4], kSide * 4, &rows[size_t(y) * kSide * 4]);
        ASSERT_TRUE(LevelPicture::Encode(rows.data(), kSide, kSide, &png));
        std::filesystem::create_directories(QIM_FRAMES_DIR);
        std::ofstream(std::string(QIM_FRAMES_DIR "/Particles_") + pName + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    QimPtr<ParticleService> service;
    QimPtr<XIPhoneRenderManager> manager;
    QimPtr<XDataBank> bank;
};

TEST_F(ContentParticleFrame, EveryEffectDrawsWithTheMatchBundles)
{
    LoadBundles({std::begin(kMatchBundles), std::end(kMatchBundles)});
    EveryEffectDraws();
}

TEST_F(ContentParticleFrame, EveryEffectDrawsWithTheFrontEndBundles)
{
    LoadBundles({std::begin(kFrontEndBundles), std::end(kFrontEndBundles)});
    EveryEffectDraws();
}

// Frame k of a 4 x 4 sheet, counted from the top left: frame 5 is column 1 of row 1. The flame
// sheet's cell k has a core of green 40 + 10 k; the middle of frame 5's texture rectangle is
// in that core.
TEST_F(ContentParticleFrame, FrameFiveOfTheFlameSheetIsItsSixthCell)
{
    LoadBundles({"SuperBundle.bdl"});
    IXBaseResourceDescriptor* found = resources->FindDescriptor("FlamesAdditive");
    ASSERT_TRUE(found && found->GetKind() == kResourceCustom);
    XNode* node = static_cast<XCustomDescriptor*>(found)->GetGraph();
    ASSERT_TRUE(node && ClassDerivesFrom(node->GetClass(), XGroup::GetClassObject()));
    auto* graph = static_cast<XGroup*>(node);
    ASSERT_EQ(graph->GetChildren().GetCount(), 1u);
    auto* shape = static_cast<XShape*>(graph->GetChildren()[0]);
    auto* font = static_cast<XTexFont*>(shape->GetShader());
    ASSERT_EQ(font->m_CharCoords.GetCount(), 16u);
    EXPECT_FLOAT_EQ(font->m_CharCoords[5].x, 0.25f);
    EXPECT_FLOAT_EQ(font->m_CharCoords[5].y, 0.5f);
    EXPECT_FLOAT_EQ(font->m_CharSizes[5].x, 0.25f);
    const XImage* image = static_cast<XOglTextureMap*>(font->m_TextureStages[0])->GetTexture();
    ASSERT_EQ(image->GetWidth(), 64);
    ASSERT_EQ(image->GetHeight(), 64);
    // The middle of the rectangle: texel (24, 40) counted from the bottom row.
    const uint32_t x = static_cast<uint32_t>((font->m_CharCoords[5].x + font->m_CharSizes[5].x / 2) * 64);
    const uint32_t y = static_cast<uint32_t>((font->m_CharCoords[5].y + font->m_CharSizes[5].y / 2) * 64);
    ASSERT_EQ(x, 24u);
    ASSERT_EQ(y, 40u);
    const uint8_t* texel = &image->GetData()[(y * 64 + x) * 4];
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[1], 90);
    EXPECT_EQ(texel[2], 0);
    EXPECT_EQ(texel[3], 255);
}

TEST_F(ContentParticleFrame, EveryAmbientSpriteSetDrawsFromItsBundle)
{
    size_t sets = 0;
    for (const auto& bundle : kAmbientSets) {
        SCOPED_TRACE(bundle.bundle);
        const std::string path = std::string("bundles:/") + bundle.bundle;
        ASSERT_EQ(resources->LoadBundle(path.c_str()), S_OK);
        for (const char* name : bundle.sets) {
            SCOPED_TRACE(name);
            QimPtr<IXResourceInstance> instance;
            ASSERT_EQ(resources->CreateInstance(name, instance.Receive(), 0, 0), S_OK);
            ASSERT_EQ(instance->GetKind(), kResourceSpriteSet);
            auto* sprites = static_cast<XSpriteSetInstance*>(instance.get());
            ASSERT_EQ(sprites->SetSpriteCount(1), S_OK);
            sprites->GetPositionArray()[0] = {0.0f, 0.0f, 0.0f};
            sprites->GetSizeArray()[0] = {16.0f, 16.0f};
            sprites->GetColorArray()[0] = {255, 255, 255, 255};
            ASSERT_EQ(manager->RenderFrame(16), S_OK);
            EXPECT_GT(Drawn(), 20);
            ++sets;
        }
        if (std::string(bundle.bundle) == "HawaiiTheme.bdl") {
            // The volcano's smoke rises from the scenery's anchor node.
            QimPtr<IXResourceInstance> scenery;
            ASSERT_EQ(resources->CreateInstance("Hawaii", scenery.Receive(), 0, 0), S_OK);
            ASSERT_EQ(scenery->GetKind(), kResourceMesh);
            XMath::XMatrix43f anchor;
            ASSERT_EQ(static_cast<XMeshInstance*>(scenery.get())->GetNodeMatrix("LocVolcDarkSmoke", &anchor), S_OK);
            EXPECT_FLOAT_EQ(anchor.m[3][0], -90.0f);
            EXPECT_FLOAT_EQ(anchor.m[3][1], 186.0f);
        }
        ASSERT_EQ(resources->UnloadBundle(path.c_str()), S_OK);
    }
    EXPECT_EQ(sets, 30u);
}

}  // namespace
