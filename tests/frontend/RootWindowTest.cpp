// Root and mesh windows as the anchors of a tree's drawables: no node below a root before its
// activation, the "NULL" locator after it, and a mesh window's mesh placed, shown and hidden
// every frame.
#include <gtest/gtest.h>

#include "tests/frontend/FrontendTest.h"

namespace {

using Anchors = FrontendTest;

XMath::XVector3f At(IXResourceInstance* p) { return *p->GetPosition(); }

TEST_F(Anchors, TheRootsLocatorAndAMeshWindowsMeshAreTheNodesTheirDescendantsHangUnder)
{
    EXPECT_EQ(root->m_pLocator, nullptr) << "activated before there was a \"NULL\" resource";
    EXPECT_EQ(root->GetMeshNode(), nullptr);

    ASSERT_EQ(LoadMemory("frontend", Bundle({{"NULL", 0}})), S_OK);
    QimPtr<RootWindow> page = static_cast<RootWindow*>(CreateTaskObject(CLSID_RootWindow));
    BaseWindow* box = Add(page, "box", 30, 40);
    BaseWindow* label = Add(box, "label", 1, 1);
    EXPECT_EQ(label->GetMeshNode(), nullptr) << "below a root not yet activated";

    page->Init();
    ASSERT_TRUE(page->m_pLocator);
    const XMath::XVector3f locator = At(page->m_pLocator);
    EXPECT_EQ(locator.x, 240.0f);
    EXPECT_EQ(locator.y, 120.0f);
    EXPECT_EQ(locator.z, 0.0f);
    EXPECT_EQ(label->GetMeshNode(), page->m_pLocator.get());

    QimPtr<MeshWindow> model = static_cast<MeshWindow*>(CreateTaskObject(CLSID_MeshWindow));
    ASSERT_EQ(grm->CreateInstance("NULL", model->m_pMesh.Receive(), 255, 0), S_OK);
    model->m_Id = "model";
    model->m_Position = {10, 20, 0};
    model->m_DisplayOffset = {1, 2, 0};
    ASSERT_EQ(box->AddChild(model), S_OK);
    EXPECT_EQ(model->m_pMesh->GetParent(), page->m_pLocator.get());
    EXPECT_EQ(Add(model, "caption", 0, 0)->GetMeshNode(), model->m_pMesh.get());

    // Each frame places the mesh at the display position from its parent and shows it exactly
    // while the window is visible: off the shown page, or under a hidden ancestor, it hides.
    struct FrameCase {
        const char* name;
        uint8_t onPage, boxVisible;
        bool shown;
    };
    const FrameCase frames[] = {
        {"visible", 1, 1, true}, {"off the shown page", 0, 1, false}, {"under a hidden box", 1, 0, false}, {"again", 1, 1, true}};
    uint32_t clock = 0;
    for (const FrameCase& f : frames) {
        SCOPED_TRACE(f.name);
        model->m_bOnShownPage = f.onPage;
        box->m_bVisible = f.boxVisible;
        EXPECT_EQ(model->FrameUpdate(clock += 32), 0u);
        EXPECT_EQ(model->m_uFrameClock, clock);
        EXPECT_EQ(model->m_pMesh->IsVisible(), f.shown);
        EXPECT_EQ(At(model->m_pMesh).x, 11.0f);
        EXPECT_EQ(At(model->m_pMesh).y, 22.0f);
    }
    g_pTaskMan->RemoveChildTasks(page);
}

}  // namespace
