// A mesh entity drawn on the test pbuffer by the render manager: its model where its instance
// is put, and moved by the clip the entity plays on its own clock.
#include "MeshGlTest.h"

namespace {

using BaseMeshGl = MeshGlTest;

// Pixel i spans -1 + 0.25 i to -1 + 0.25 (i + 1) both ways: the square centred on (-0.5, 0.5)
// covers pixels 1 and 2 across and 5 and 6 up; slid by 0.5 it covers 3 and 4 across.
TEST_F(BaseMeshGl, TheModelDrawsWhereItIsAndTheClipMovesIt)
{
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    ASSERT_TRUE(mesh);
    mesh->Init();
    mesh->SetMesh("Tile");
    mesh->LoadMesh(0);
    ASSERT_TRUE(mesh->IsLoaded());
    const XMath::XVector3f at = {-0.5f, 0.5f, 0};
    mesh->GetInstance()->SetPosition(&at, 0);
    ASSERT_EQ(mesh->GetInstance()->SetColour(0, 1, 0, 1), S_OK);
    const Rgba kGreen = {0, 255, 0, 255}, kGrey = {51, 51, 51, 255};
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{1, 5}, {2, 6}}, kGreen, "the model");
    ExpectAt({{3, 5}, {4, 6}, {1, 1}}, kGrey, "clear");

    // The whole clip by the entity's clock, ending in its last frame, which the next resource
    // update shows.
    mesh->PlayAnim(mesh->FindAnim("Slide"), 0, false, 1.0f, 0.0f);
    mesh->Update(1000);
    ASSERT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim) << "ended in its last frame";
    ASSERT_EQ(resources->Update(0.0f), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{3, 5}, {4, 6}}, kGreen, "the model after the clip");
    ExpectAt({{1, 5}, {2, 6}}, kGrey, "where it was");
}

}  // namespace
