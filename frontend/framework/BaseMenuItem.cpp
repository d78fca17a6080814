#include "frontend/framework/BaseMenuItem.h"

#include "frontend/framework/ScrolledMenu.h"

QIM_DEFINE_GUID(CLSID_BaseMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x20);

QIM_BEGIN_INTERFACE_MAP(BaseMenuItem)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseMenuItem, BaseWindow, &CLSID_BaseMenuItem)

namespace {

ScrolledMenu* MenuOf(BaseWindow* pRow)
{
    BaseWindow* parent = pRow->GetParentWindow();
    return parent && ClassDerivesFrom(parent->GetClass(), ScrolledMenu::GetClassObject()) ? static_cast<ScrolledMenu*>(parent)
                                                                                           : nullptr;
}

}  // namespace

void BaseMenuItem::Select()
{
    BaseWindow::Select();
    if (ScrolledMenu* menu = MenuOf(this)) menu->SetSelectedItem(this);
}

void BaseMenuItem::OnEnter()
{
    FrontEndCallback* enter = m_pCallbacks[kEnterCallback].get();
    if (!enter) return;
    ScrolledMenu* menu = MenuOf(this);
    enter->Trigger(m_Id, menu ? static_cast<int32_t>(menu->m_uSelected) : 0);
}

float BaseMenuItem::GetRowHeight() { return HasActiveHotSpot() ? m_fHeight * kActiveRowScale : m_fHeight; }
