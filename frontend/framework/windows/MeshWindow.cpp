/*
 * Ties a mesh instance to a window in the tree. Init hangs the mesh once under the parent window's
 * node, and FrameUpdate then copies the window's position and visibility to it. Without a mesh the
 * window behaves as a plain one.
 */
#include "frontend/framework/windows/MeshWindow.h"

QIM_DEFINE_GUID(CLSID_MeshWindow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x13);

QIM_BEGIN_INTERFACE_MAP(MeshWindow)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MeshWindow, BaseWindow, &CLSID_MeshWindow)

uint32_t MeshWindow::FrameUpdate(uint32_t clock)
{
    BaseWindow::FrameUpdate(clock);
    if (!m_pMesh) return 0;
    const XMath::XVector3f at = GetDisplayPosition();
    m_pMesh->SetPosition(&at, 0);
    m_pMesh->SetVisible(IsVisible());
    return 0;
}

void MeshWindow::Init()
{
    BaseWindow::Init();
    // A mesh hung already (a window activated again) stays where it hangs.
    if (!m_pMesh || m_pMesh->GetParent() || !GetParentWindow()) return;
    if (IXResourceInstance* node = GetParentWindow()->GetMeshNode()) node->AttachChild(m_pMesh, nullptr);
}

// Since this answers the mesh, a mesh window placed inside another hangs its own mesh under the
// outer one.
IXResourceInstance* MeshWindow::GetMeshNode() { return m_pMesh ? m_pMesh.get() : BaseWindow::GetMeshNode(); }
