#include "BaseMeshTest.h"

#include "DeviceInfo.h"
#include "Qimmo.h"
#include "MeshBundle.h"
#include "SaveStore.h"
#include "SceneModule.h"
#include "XActionClass.h"
#include "XCullSortAction.h"
#include "XNode.h"
#include "XMemoryStream.h"
#include "XStateManager.h"
#include "XTransform.h"

void BaseMeshTest::QueueTestClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    GameTest::QueueTestClasses();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

void BaseMeshTest::SetUp()
{
    GameTest::SetUp();
    SaveStore::Reset();
    SetDeviceType(5);
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
    m_grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
    ASSERT_TRUE(m_grm);
    ASSERT_EQ(m_grm->SetPoolSize(kResourceMesh, 8), S_OK);
    ASSERT_EQ(m_grm->SetPoolSize(kResourceNull, 2), S_OK);
    QimPtr<IUnknown> cull = QimCreateInstance(CLSID_XCullSortAction);
    void* p = nullptr;
    ASSERT_TRUE(cull && cull->QueryInterface(IID_IXCullSortAction, &p) >= 0);
    QimPtr<IXCullSortAction> action;
    action.Attach(static_cast<IXCullSortAction*>(p));
    ASSERT_EQ(m_grm->Initialise(action), S_OK);
    const std::string bundle = MeshBundleBytes();
    ASSERT_FALSE(bundle.empty());
    ASSERT_EQ(m_grm->LoadBundleEx("meshes", bundle.data(), static_cast<uint32_t>(bundle.size())), S_OK);
}

void BaseMeshTest::TearDown()
{
    m_meshes.clear();
    m_grm = nullptr;
    XActionClass::ReleaseClassTables();
    XStateManagerSingleton::Stop();
    SaveStore::Reset();
    SetDeviceType(5);
    GameTest::TearDown();
}

QimPtr<BaseMesh> BaseMeshTest::NewMesh(const char* pName)
{
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    EXPECT_TRUE(mesh);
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
    auto* model = static_cast<XGroup*>(pMesh->GetInstance()->FindNode("Model"));
    return model ? static_cast<XTransform*>(model->GetCore())->GetTranslate().x : 0.0f;
}

std::vector<uint8_t> BaseMeshTest::Save(BaseMesh* pMesh)
{
    std::vector<uint8_t> block(pMesh->GetStateSize());
    EXPECT_EQ(pMesh->SaveState(block.data()), block.size());
    return block;
}
