// Owns the mini emitters of a match in three groups, one per scene layer of their sprites
// (foreground particles, background particles, background snow), and moves them every drawn
// frame. Its draw nodes mark the layers; the sprites themselves are drawn by the engine.
#pragma once
#include <cstdint>
#include <memory>

#include "game/world/background/MiniEmitter.h"
#include "game/world/liquids/CustomDraw.h"

QIM_DECLARE_GUID(CLSID_MiniEmitterMan);

class MiniEmitterMan : public CustomDraw {
    QIM_DECLARE_CLASS(MiniEmitterMan)
public:
    static constexpr uint32_t kGroups = 3;
    static constexpr uint32_t kGroupSize = 8;

    MiniEmitterMan();
    ~MiniEmitterMan();

    static MiniEmitterMan* GetInstance() { return s_pInstance; }
    // The group of a scene index's low byte: 2 and 3 have their own, everything else shares
    // the foreground's.
    static uint32_t GetGroup(uint32_t scene);

    // A new emitter with the defaults in the scene's group, owned by the manager, for the
    // caller to configure and Init. Null when the group already holds eight.
    MiniEmitter* CreateEmitter(uint32_t scene);

    void Init() override;
    void Shutdown() override;
    uint32_t FrameUpdate(uint32_t clock) override;
    void Draw(XActionBase* pAction, XCustomDraw* pNode) override;

    uint32_t GetCount(uint32_t group) const { return m_auCount[group]; }
    MiniEmitter* GetEmitter(uint32_t group, uint32_t i) const { return m_apEmitters[group][i].get(); }
    XCustomDraw* GetDrawNode(uint32_t group) const { return m_apNodes[group]; }

private:
    QimPtr<IXResourceInstance> m_apInstances[kGroups];
    XCustomDraw* m_apNodes[kGroups] = {};
    std::unique_ptr<MiniEmitter> m_apEmitters[kGroups][kGroupSize];
    uint32_t m_auCount[kGroups] = {};

    static inline MiniEmitterMan* s_pInstance = nullptr;
};
