// A mesh entity drawn on the test pbuffer by the render manager: its model where its instance
// is put, and moved by the clip the entity plays on its own clock; the theme scenery where its
// record puts it, moved by its idle clip.
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/setup/ThemeRecord.h"
#include "game/framework/TaskMan.h"
#include "game/world/background/BaseBackground.h"
#include "tests/game/world/mesh/MeshGlTest.h"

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

// The scenery of "Sport" is the square of Tile at x 12 in its model: the record's placement
// (-12.5, 0.5) brings it to the same pixels as the model above; its idle clip moves it by a
// unit, four pixels to the right.
TEST_F(BaseMeshGl, TheThemeSceneryStandsWhereItsRecordPutsItAndIdles)
{
    QimPtr<BaseTask> tasks(CreateTask(CLSID_TaskMan));
    ASSERT_TRUE(tasks);
    {
        GameDataMan store;
        store.Init();
        store.GetGameData()->SetThemeName(XString("Sport"));
        QimPtr<BaseBackground> background(static_cast<BaseBackground*>(CreateTaskObject(CLSID_BaseBackground)));
        ASSERT_TRUE(background);
        g_pTaskMan->SetRoot(background);
        ThemeRecord record = *store.FindTheme("Sport");
        record.vBackgroundOffset[0] = -12.5f;
        record.vBackgroundOffset[1] = 0.5f;
        record.vBackgroundOffset[2] = 0.0f;
        background->Build(&record);
        XMeshInstance* scenery = background->GetScenery()->GetInstance();
        ASSERT_TRUE(scenery);
        ASSERT_EQ(scenery->SetColour(0, 1, 0, 1), S_OK);
        const Rgba kGreen = {0, 255, 0, 255}, kGrey = {51, 51, 51, 255};
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        ExpectAt({{1, 5}, {2, 6}}, kGreen, "the scenery");
        ExpectAt({{3, 5}, {5, 6}, {1, 1}}, kGrey, "clear");

        g_pTaskMan->TimedUpdate(0);
        ASSERT_EQ(resources->Update(0.0f), S_OK);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        ExpectAt({{5, 5}, {6, 6}}, kGreen, "the scenery in its idle pose");
        ExpectAt({{1, 5}, {2, 6}}, kGrey, "where it stood");
        g_pTaskMan->ClearRoot();
    }
    tasks = nullptr;
}

}  // namespace
