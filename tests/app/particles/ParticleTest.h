// The fixture of the particle service's tests: the resource fixture with a particle service,
// the six particle-graph builders registered under their names, a bitmap "spark" over a 4 x 4
// image and custom resources built from it ("sparks": 2 x 2 frames, each instance its own
// copy; "shared": one graph for all), and descriptions of every emitter kind.
#pragma once
#include "src/app/particles/ParticleService.h"
#include "src/scene/images/XImage.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "tests/app/resources/KindTest.h"

class ParticleTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
        ASSERT_TRUE(service);
        ASSERT_EQ(ParticleService::GetInstance(), service.get());
        const std::string tables = StringTables({"kSceneWorld"},
                                                {"Create1x1Particle", "Create1x1AdditiveParticle", "Create2x2Particle",
                                                 "Create2x2AdditiveParticle", "Create4x4Particle",
                                                 "Create4x4AdditiveParticle", "NestedGroups"},
                                                {"spark", "12", "nothing", "sparks"});
        ASSERT_EQ(grm->LoadBundleStringTablesEx("strings", tables.data(), static_cast<uint32_t>(tables.size())), S_OK);
        const std::pair<const char*, XCustomInitCallback> callbacks[] = {
            {"Create1x1Particle", &ParticleService::Create1x1CustomResource},
            {"Create1x1AdditiveParticle", &ParticleService::Create1x1AdditiveCustomResource},
            {"Create2x2Particle", &ParticleService::Create2x2CustomResource},
            {"Create2x2AdditiveParticle", &ParticleService::Create2x2AdditiveCustomResource},
            {"Create4x4Particle", &ParticleService::Create4x4CustomResource},
            {"Create4x4AdditiveParticle", &ParticleService::Create4x4AdditiveCustomResource},
            {"NestedGroups", &NestedGroups},
        };
        for (const auto& [name, fn] : callbacks)
            ASSERT_EQ(grm->RegisterCallback(name, reinterpret_cast<XResourceCallback>(fn)), S_OK) << name;
        image = NewImage(4, 4);
        QimPtr<XBitmapDescriptor> spark = NewBitmap("spark");
        spark->SetSpriteShader(NewSheetFont(image));
        ASSERT_EQ(LoadMemory("bitmaps", KindBundle({spark})), S_OK);
        // Custom data 0 is "spark", 1 the number 12, 2 a name no resource has, 3 a custom resource.
        ASSERT_EQ(LoadMemory("customs", KindBundle({NewCustom("sparks", kCustomCopyGraph, 2, -1, 0),
                                                    NewCustom("shared", 0, 2, -1, 0),
                                                    NewCustom("nested", kCustomCopyGraph, 6, -1, -1)})),
                  S_OK);
    }
    void TearDown() override
    {
        service = nullptr;
        image = nullptr;
        EXPECT_EQ(XEmitterEntity::GetLiveCount(), 0u);
        KindTest::TearDown();
    }

    // A white opaque A8R8G8B8 image.
    static QimPtr<XImage> NewImage(uint16_t width, uint16_t height)
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(kImageFormat_A8R8G8B8);
        image->SetWidth(width);
        image->SetHeight(height);
        image->UpdateLayout();
        uint8_t* pixels = image->MakeDataWritable();
        for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) pixels[i] = 255;
        return image;
    }
    // A graph whose one child is a group, not a shape.
    static HRESULT NestedGroups(XCustomDescriptor* pDescriptor)
    {
        QimPtr<XGroup> outer = QimNewContainer<XGroup>();
        QimPtr<XGroup> inner = QimNewContainer<XGroup>();
        outer->GetChildren().Append(inner.get());
        pDescriptor->SetGraph(outer);
        return S_OK;
    }

    // Switched on for ever, four particles of size 1 and one second's life, ten a second, drawn
    // by "sparks".
    template <class D = XBasicEmitter>
    static QimPtr<D> NewDescription(const char* resource = "sparks")
    {
        QimPtr<D> d = QimNewContainer<D>();
        d->SetActive(true);
        d->SetLifeSpan(-1.0f);
        d->SetMaxParticles(4);
        d->SetRate(10.0f);
        d->SetInitialEnergy(1.0f);
        d->SetInitialSize(1.0f);
        d->SetInitialAlpha(1.0f);
        d->SetFinalAlpha(1.0f);
        d->SetGraphicalResource(XString(resource));
        return d;
    }
    // A new entity from the service; the test holds the one reference it is given.
    QimPtr<XEmitterEntity> Start(XParticleEmitter* d, XParticleEmitter* secondary = nullptr, XParticleEmitter* death = nullptr)
    {
        QimPtr<XEmitterEntity> entity;
        entity.Attach(service->CreateEmitter(d, secondary, death, 255));
        return entity;
    }
    static BaseEmitterState* StateOf(XEmitterEntity* e) { return e->GetDescription()->GetState(); }
    // The shape that draws an entity's particles in its instance's copy of the graph.
    static XShape* DrawnShape(XEmitterEntity* e)
    {
        auto* instance = static_cast<XCustomInstance*>(e->GetInstance());
        auto* graph = static_cast<XGroup*>(instance->GetGraph());
        return static_cast<XShape*>(graph->GetChildren()[0]);
    }

    QimPtr<ParticleService> service;
    QimPtr<XImage> image;
};
