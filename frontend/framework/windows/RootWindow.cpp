/*
 * Supplies the scene node at the top of a window tree. Init makes a "NULL" locator and places it,
 * and GetMeshNode hands it to the windows below, so Init has to run before they ask for a node.
 */
#include "frontend/framework/windows/RootWindow.h"

#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_RootWindow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x11);

QIM_BEGIN_INTERFACE_MAP(RootWindow)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(RootWindow, BaseWindow, &CLSID_RootWindow)

namespace {

// The locator sits at the centre of the layout space, a little below its middle.
constexpr XMath::XVector3f kLocatorPosition = {240.0f, 120.0f, 0.0f};

}  // namespace

RootWindow::RootWindow() { m_bSelectable = 1; }

void RootWindow::Init()
{
    BaseWindow::Init();
    // A root activated again keeps its locator, and with it whatever hangs there.
    if (m_pLocator) return;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("NULL", m_pLocator.Receive(), 255, 0)) || !m_pLocator) {
        m_pLocator = nullptr;
        return;
    }
    m_pLocator->SetPosition(&kLocatorPosition, 0);
}

IXResourceInstance* RootWindow::GetMeshNode() { return m_pLocator ? m_pLocator.get() : BaseWindow::GetMeshNode(); }
