// The fixture of the mini emitter tests: the custom resource and the sprite sets "Test_Snow"
// and "Test_Leaf" in a resource manager of their own, the set-up store with its themes, and no
// camera (the far zoom eye at x 0, y 0, distance 340), no water manager (level 45) and no
// wind. The smoothed wind starts from zero in every test.
#pragma once
#include <optional>

#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/world/background/MiniEmitter.h"
#include "game/world/background/MiniEmitterMan.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"

class MiniEmitters : public CustomDrawResource {
protected:
    void SetUp() override
    {
        CustomDrawResource::SetUp();
        MiniEmitter::ResetWind();
        m_store.emplace();
        m_store->Init();
        Theme("Sport");
        LoadCustomDraw({"Test_Snow", "Test_Leaf"});
    }
    void TearDown() override
    {
        if (m_man) m_man->Shutdown();
        m_man = nullptr;
        m_store.reset();
        MiniEmitter::ResetWind();
        CustomDrawResource::TearDown();
    }
    void Theme(const char* pName) { m_store->GetGameData()->SetThemeName(XString(pName)); }
    MiniEmitterMan& Man()
    {
        if (!m_man) {
            m_man = QimPtr<MiniEmitterMan>(static_cast<MiniEmitterMan*>(CreateTaskObject(CLSID_MiniEmitterMan)));
            m_man->Init();
        }
        return *m_man;
    }
    // An initialised emitter of "Test_Snow" in scene 2, after the configuration.
    template <class Fn>
    MiniEmitter& Emitter(Fn&& configure)
    {
        MiniEmitter* e = Man().CreateEmitter(kSceneBackgroundParticles);
        EXPECT_TRUE(e);
        e->m_strSpriteSet = XString("Test_Snow");
        configure(*e);
        e->Init();
        EXPECT_FALSE(e->IsInert());
        return *e;
    }

    std::optional<GameDataMan> m_store;
    QimPtr<MiniEmitterMan> m_man;
};
