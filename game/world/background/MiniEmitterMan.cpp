/*
 * Keeps ambient emitters packed by group and moves them with the frame clock. A creator gets an
 * emitter from CreateEmitter, sets its fields and calls Init on it, and from then on FrameUpdate
 * drives it. Each group's count bounds its filled slots, which start at index 0. The draw nodes
 * last from Init to Shutdown, and the user id of a node leads Draw back to its group.
 */
#include "game/world/background/MiniEmitterMan.h"

#include "game/world/liquids/XCustomDraw.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_MiniEmitterMan, 0x7B2E91C4, 0x5A03, 0x4D6F, 0x8E, 0x27, 0xC1, 0x4A, 0x9D, 0x36, 0xF0, 0x58);

QIM_BEGIN_INTERFACE_MAP(MiniEmitterMan)
QIM_CHAIN_ENTRY(CustomDraw)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MiniEmitterMan, CustomDraw, &CLSID_MiniEmitterMan)

namespace {

// The scene layer of each group's draw node, which is also the node's user id.
constexpr uint8_t kGroupScenes[MiniEmitterMan::kGroups] = {kSceneForegroundParticles, kSceneBackgroundParticles,
                                                            kSceneBackgroundSnow};

}  // namespace

MiniEmitterMan::MiniEmitterMan() { s_pInstance = this; }

MiniEmitterMan::~MiniEmitterMan()
{
    // A manager constructed later has already taken the pointer, and must keep it when this one
    // goes.
    if (s_pInstance == this) s_pInstance = nullptr;
}

uint32_t MiniEmitterMan::GetGroup(uint32_t scene)
{
    // Higher bits are ignored: 0x102 & 0xFF is 2, so it lands in group 1 just as scene 2 does.
    switch (scene & 0xFF) {
        case kSceneBackgroundParticles: return 1;
        case kSceneBackgroundSnow: return 2;
        default: return 0;
    }
}

MiniEmitter* MiniEmitterMan::CreateEmitter(uint32_t scene)
{
    const uint32_t group = GetGroup(scene);
    if (m_auCount[group] >= kGroupSize) {
        WriteDebugOutputF("MiniEmitterMan: group %u is full, emitter of scene %u refused\n", group, scene);
        return nullptr;
    }
    // Slots below the count must hold an emitter, since FrameUpdate and Draw dereference them
    // without a check.
    std::unique_ptr<MiniEmitter>& slot = m_apEmitters[group][m_auCount[group]++];
    slot = std::make_unique<MiniEmitter>();
    slot->m_uScene = scene;
    return slot.get();
}

void MiniEmitterMan::Init()
{
    CustomDraw::Init();
    for (uint32_t g = 0; g < kGroups; ++g)
        m_apNodes[g] = CreateDrawNode(m_apInstances[g].Receive(), kGroupScenes[g], kGroupScenes[g]);
}

void MiniEmitterMan::Shutdown()
{
    // Pointers handed out by CreateEmitter dangle from here on; the zeroed counts keep FrameUpdate
    // and Draw away from the emptied slots.
    for (uint32_t g = 0; g < kGroups; ++g) {
        for (std::unique_ptr<MiniEmitter>& emitter : m_apEmitters[g]) emitter.reset();
        m_auCount[g] = 0;
    }
    for (uint32_t g = 0; g < kGroups; ++g) {
        // Nulling the raw node pointer keeps a second Shutdown from releasing the node again.
        if (m_apNodes[g]) ReleaseDrawNode(m_apNodes[g]);
        m_apNodes[g] = nullptr;
        m_apInstances[g] = nullptr;
    }
}

uint32_t MiniEmitterMan::FrameUpdate(uint32_t clock)
{
    for (uint32_t g = 0; g < kGroups; ++g)
        for (uint32_t i = 0; i < m_auCount[g]; ++i) m_apEmitters[g][i]->Update(clock);
    return 0;
}

void MiniEmitterMan::Draw(XActionBase*, XCustomDraw* pNode)
{
    const uint32_t group = pNode ? GetGroup(pNode->GetUserId()) : 0;
    for (uint32_t i = 0; i < m_auCount[group]; ++i) m_apEmitters[group][i]->Draw();
}
