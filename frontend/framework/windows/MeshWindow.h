// A window that carries one mesh instance: it places the mesh at its display position every
// frame, shows it exactly while the window is visible, and is the node its descendants hang
// their drawables under.
#pragma once
#include "frontend/framework/windows/BaseWindow.h"
#include "src/app/resources/XResourceInstance.h"

QIM_DECLARE_GUID(CLSID_MeshWindow);

class MeshWindow : public BaseWindow {
    QIM_DECLARE_CLASS(MeshWindow)
public:
    // Keeps the clock, then places and shows or hides the mesh; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The window's activation, then the mesh hangs under the node its parent chain answers.
    void Init() override;
    // The mesh, or without one what a plain window answers.
    IXResourceInstance* GetMeshNode() override;

    // Set, with its reference, by the window's creator before the window is attached.
    QimPtr<IXResourceInstance> m_pMesh;
};
