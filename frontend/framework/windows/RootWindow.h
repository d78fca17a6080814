// The root of a screen's window tree (every screen has a page root and an overlay root): it
// can take the highlight back, and its "NULL" locator at (240, 120, 0) is the node that the
// drawables of the whole tree hang under.
#pragma once
#include "frontend/framework/windows/BaseWindow.h"
#include "src/app/resources/XResourceInstance.h"

QIM_DECLARE_GUID(CLSID_RootWindow);

class RootWindow : public BaseWindow {
    QIM_DECLARE_CLASS(RootWindow)
public:
    RootWindow();

    // The window's activation, then the locator from the resource "NULL" in its own scene, once.
    // Without that resource the root keeps no locator.
    void Init() override;
    // The locator, or, before Init or without one, what a plain window answers.
    IXResourceInstance* GetMeshNode() override;

    QimPtr<IXResourceInstance> m_pLocator;
};
