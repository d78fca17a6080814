/*
 * Restores a mesh from a saved block overlaid with the input, then drives it through its clips and
 * checks its state after the restore and again after the last step.
 */
#include "tests/game/world/mesh/MeshStateFuzzInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/world/BaseMesh.h"

namespace {

void Require(bool condition)
{
    // Aborts in every build, unlike assert, which NDEBUG removes.
    if (!condition) std::abort();
}

void RequireConsistent(BaseMesh& mesh)
{
    Require(mesh.IsLoaded() == ((mesh.m_State.m_uFlags & BaseMesh::kFlagLoaded) != 0));
    // The name must end within its buffer, or reading it as a string would run past it.
    Require(std::memchr(mesh.m_State.m_szName, 0, BaseMesh::kNameSize) != nullptr);
    for (float f : {mesh.m_State.m_fTime, mesh.m_State.m_fSpeed, mesh.m_State.m_fLength, mesh.m_State.m_fScale})
        Require(std::isfinite(f));
}

}  // namespace

void RunMeshStateFuzzInput(const uint8_t* pData, size_t size)
{
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    Require(mesh);
    mesh->Init();
    mesh->SetMesh("Crate");
    mesh->LoadMesh();
    Require(mesh->IsLoaded());
    mesh->PlayAnim(mesh->FindAnim("Spin"), BaseMesh::kModeLoop, true, 1.0f, 0.0f);
    mesh->Update(300);

    std::vector<uint8_t> block(mesh->GetStateSize());
    Require(mesh->SaveState(block.data()) == block.size());
    // Short input leaves the tail of the valid block in place; longer input is cut to the block.
    std::memcpy(block.data(), pData, std::min(size, block.size()));
    if (!mesh->CheckState(block.data())) return;
    mesh->PreRestore();
    Require(mesh->LoadState(block.data()) == block.size());
    mesh->PostRestore();
    RequireConsistent(*mesh);

    // Far clocks and speeds stay numbers, and every step ends.
    for (uint32_t now : {320u, 5000u, 4000000000u, 4000000020u}) {
        // The step from 5000 to 4000000000 exceeds 2147483647, so a signed 32-bit difference would
        // turn negative.
        mesh->Update(now);
        mesh->HasAnimLooped();
    }
    mesh->PlayIdleAnim();
    const int32_t clip = mesh->GetCurrentAnim();
    // Clip and mode come from the restored state, so the input can steer them.
    mesh->PlayAnim(clip, mesh->m_State.m_uMode, false, 2.0f, 0.5f);
    mesh->GetAnimLength(clip);
    mesh->Update(4000000040u);
    mesh->StopAnim(true);
    mesh->Update(4000000060u);
    mesh->SetScale(mesh->m_State.m_fScale);
    RequireConsistent(*mesh);
    Require(mesh->SaveState(block.data()) == block.size());
    mesh->LoadMesh();
    mesh->ReleaseInstance();
    Require(!mesh->IsLoaded());
}
