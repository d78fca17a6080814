/*
 * Sets up the game state around each mesh test and reads back what the tests compare. NewMesh
 * keeps every mesh it returns in m_meshes, so those meshes live until TearDown even when the test
 * drops its own pointer.
 */
#include "tests/game/world/mesh/BaseMeshTest.h"

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/game/world/mesh/MeshBundle.h"

void BaseMeshTest::QueueTestClasses()
{
    QueueMeshBundleClasses();
    GameTest::QueueTestClasses();
}

void BaseMeshTest::SetUp()
{
    GameTest::SetUp();
    SaveStore::Reset();
    SetDeviceType(5);
    m_grm = NewMeshResourceManager();
    ASSERT_TRUE(m_grm);
}

void BaseMeshTest::TearDown()
{
    // The order matters: meshes go first, then the manager, and only then the cull action, which
    // the manager uses without counting it.
    m_meshes.clear();
    m_grm = nullptr;
    ReleaseMeshBundleState();
    SaveStore::Reset();
    SetDeviceType(5);
    GameTest::TearDown();
}

QimPtr<BaseMesh> BaseMeshTest::NewMesh(const char* pName)
{
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    EXPECT_TRUE(mesh);
    // EXPECT_TRUE does not end the test, so a null mesh has to leave here before Init.
    if (!mesh) return mesh;
    mesh->Init();
    mesh->SetMesh(pName);
    m_meshes.push_back(mesh);
    return mesh;
}

float BaseMeshTest::Weight(BaseMesh* pMesh, const char* pClip)
{
    const int32_t clip = pMesh->FindAnim(pClip);
    EXPECT_GE(clip, 0) << pClip;
    return clip < 0 ? -1.0f : pMesh->GetInstance()->GetAnimInstance()->GetClipState(clip)->Weight;
}

float BaseMeshTest::ClipTime(BaseMesh* pMesh, const char* pClip)
{
    const int32_t clip = pMesh->FindAnim(pClip);
    EXPECT_GE(clip, 0) << pClip;
    return clip < 0 ? -1.0f : pMesh->GetInstance()->GetAnimInstance()->GetClipState(clip)->Offset;
}

float BaseMeshTest::Mark(BaseMesh* pMesh)
{
    if (!pMesh->GetInstance()) return 0.0f;
    // An instance without "Model" reads 0, which is also the mark of "Tile" and "MenuToBlack".
    auto* model = static_cast<XGroup*>(pMesh->GetInstance()->FindNode("Model"));
    return model ? static_cast<XTransform*>(model->GetCore())->GetTranslate().x : 0.0f;
}

std::vector<uint8_t> BaseMeshTest::Save(BaseMesh* pMesh)
{
    std::vector<uint8_t> block(pMesh->GetStateSize());
    EXPECT_EQ(pMesh->SaveState(block.data()), block.size());
    return block;
}
