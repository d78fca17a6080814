/*
 * Puts an animated model into a results scene and keeps it moving. Make builds the mesh, the clip
 * setters fill anClips, and Update starts another clip whenever none is playing. SetClips has to
 * come after Make because it looks the names up in the mesh. After Release the mesh pointer is
 * null and Update does nothing.
 */
#include "game/screens/match/ResultsPellum.h"

#include "game/actors/pellum/PellumMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"

QimPtr<BaseMesh> ResultsPellum::MakeModel(const char* pModel, BaseEntity* pOwner, IXResourceInstance* pNode,
                                          uint8_t scene, const XMath::XVector3f& position,
                                          const XMath::XVector3f& rotation, float scale)
{
    QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseMesh);
    // The cast below relies on this class check. Failure returns an empty pointer.
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) return {};
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(made.get()));
    mesh->Init();
    if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(pOwner, mesh.get()))) g_pTaskMan->m_bTreeChanged = 1;
    mesh->SetMesh(pModel);
    mesh->LoadMesh(scene);
    XMeshInstance* instance = mesh->GetInstance();
    // The mesh comes back even without an instance, but unplaced and not attached to the node.
    if (!instance) return mesh;
    const XMath::XVector3f scales = {scale, scale, scale};
    instance->SetPosition(&position, 0);
    instance->SetRotation(&rotation, 0);
    instance->SetScale(&scales, 0);
    instance->SetVisible(true);
    if (pNode) pNode->AttachChild(instance, nullptr);
    return mesh;
}

void ResultsPellum::ReleaseModel(BaseEntity* pOwner, BaseMesh* pMesh)
{
    // A mesh without a parent is in no task tree, so there is nothing to remove.
    if (pMesh && g_pTaskMan && pMesh->GetParent()) g_pTaskMan->RemoveTask(pOwner, pMesh);
}

void ResultsPellum::Make(BaseEntity* pOwner, IXResourceInstance* pNode, uint8_t scene, const XMath::XVector3f& position,
                         const XMath::XVector3f& rotation, int32_t skinSlot, float scale)
{
    pMesh = MakeModel("frimbo", pOwner, pNode, scene, position, rotation, scale);
    // A negative slot leaves the model's own texture.
    if (pMesh && skinSlot >= 0 && g_pGameDataMan)
        if (QimPtr<XSimpleShader> skin = g_pGameDataMan->GetTeamSkinShader(static_cast<uint32_t>(skinSlot)))
            pMesh->SetTextureOverride(skin.get());
}

void ResultsPellum::SetClips(const char* const (&names)[kClips])
{
    for (uint32_t i = 0; i < kClips; ++i) anClips[i] = pMesh ? pMesh->FindAnim(names[i]) : -1;
}

void ResultsPellum::SetAllClips(int32_t clip)
{
    for (int32_t& c : anClips) c = clip;
}

bool ResultsPellum::SetVictoryDance(uint32_t dance)
{
    const PellumMan* man = PellumMan::GetInstance();
    const int32_t clip = man ? man->GetVictoryAnim(static_cast<int32_t>(dance)) : -1;
    if (clip == -1) return false;
    SetAllClips(clip);
    return true;
}

bool ResultsPellum::DanceStartsStill(uint32_t dance)
{
    return dance == 1 || dance == 4 || dance == 5 || dance == 6 || dance == 7;
}

void ResultsPellum::Update(uint32_t now)
{
    if (!pMesh) return;
    // 0 means not yet scheduled, so the delay counts from the first tick: a delay of 500 first
    // ticked at 2000 starts at 2500.
    if (uStartTime == 0) uStartTime = uDelay + now;
    if (now >= uStartTime) bStarted = 1;
    pMesh->Update(now);
    if (!bStarted || pMesh->GetCurrentAnim() != -1) return;
    int32_t clip;
    // Clip 0 plays nRepeats times, then one random clip from 1 to kClips - 1, after which nRepeats
    // is 1. Starting from 2 the order is 0, 0, random, 0, random.
    if (nRepeats > 0) {
        clip = anClips[0];
        --nRepeats;
    } else {
        clip = anClips[1 + LocalRandomU32() % (kClips - 1)];
        nRepeats = 1;
    }
    pMesh->PlayAnim(clip, 0, false, 1.0f, 0.0f);
}

void ResultsPellum::Release(BaseEntity* pOwner)
{
    // The task is removed while pMesh still holds it; clearing the pointer first would leave
    // nothing to remove.
    ReleaseModel(pOwner, pMesh.get());
    pMesh = nullptr;
}
