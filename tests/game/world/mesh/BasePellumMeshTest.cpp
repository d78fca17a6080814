// The hat of a pellum mesh: made once at the locator of the cut-out model, placed with the
// locator's position, turn and four times its size, kept where it was while the locator's
// matrix holds an exact 0, and taken off with the model.
#include <cmath>
#include <numbers>

#include "game/world/BasePellumMesh.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

TEST_F(BaseMeshTest, TheHatFollowsTheLocatorOfTheCutOutModel)
{
    QimPtr<BasePellumMesh> mesh(static_cast<BasePellumMesh*>(CreateTaskObject(CLSID_BasePellumMesh)));
    ASSERT_TRUE(mesh);
    mesh->Init();
    mesh->SetMesh("Pellum");
    mesh->LoadMesh();
    ASSERT_TRUE(mesh->IsLoaded());
    ASSERT_TRUE(mesh->GetInstance()->IsPaper());
    mesh->Update(20);
    EXPECT_EQ(mesh->m_pHat, nullptr) << "no hat number: no hat";

    mesh->m_nHat = 0;  // "Hat001"
    mesh->Update(40);
    ASSERT_TRUE(mesh->m_pHat);
    EXPECT_EQ(mesh->m_nHatLocator, 1);
    EXPECT_EQ(mesh->m_pHat->GetParent(), mesh->GetInstance());
    EXPECT_STREQ(mesh->m_pHat->GetDescriptor()->GetResourceId(), "Hat001");
    // Rows (181, 181) and (-181, 181) over 128: each of length 181 sqrt(2) / 128 = 1.99978637,
    // a turn of pi/4 about +z.
    const float size = 4.0f * 1.99978637f;
    EXPECT_FLOAT_EQ(mesh->m_pHat->GetScale()->x, size);
    EXPECT_FLOAT_EQ(mesh->m_pHat->GetScale()->y, size);
    EXPECT_EQ(mesh->m_pHat->GetScale()->z, BasePellumMesh::kHatDepthScale);
    EXPECT_NEAR(mesh->m_pHat->GetRotation()->x, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh->m_pHat->GetRotation()->y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(mesh->m_pHat->GetRotation()->z, std::numbers::pi_v<float> / 4);
    const XMath::XVector3f* at = mesh->m_pHat->GetPosition();
    EXPECT_EQ(at->x, 3.0f);
    EXPECT_EQ(at->y, 5.0f);
    EXPECT_EQ(at->z, 0.0f);
    IXResourceInstance* hat = mesh->m_pHat.get();

    // Frame 1 turns the locator a right angle: exact zeros, so the hat stays as it was.
    mesh->PlayAnim(mesh->FindAnim("Wave"), 0, false, 0.0f, 1.0f);
    mesh->Update(60);
    ASSERT_EQ(m_grm->Update(0.0f), S_OK);
    EXPECT_EQ(mesh->GetInstance()->GetPaperClipInstance()->GetFrame(), 1u);
    mesh->Update(80);
    EXPECT_EQ(mesh->m_pHat.get(), hat);
    EXPECT_FLOAT_EQ(mesh->m_pHat->GetRotation()->z, std::numbers::pi_v<float> / 4);

    // A new model takes the hat off; the hat comes back on the next model that has a locator.
    mesh->ChangeMesh("Crate");
    mesh->LoadMesh();
    mesh->Update(100);
    EXPECT_EQ(mesh->m_pHat, nullptr);
    mesh->ChangeMesh("Pellum");
    mesh->LoadMesh();
    mesh->Update(120);
    ASSERT_TRUE(mesh->m_pHat);
    EXPECT_EQ(mesh->m_pHat->GetParent(), mesh->GetInstance());
}

}  // namespace
