/*
 * Gives a window that holds other windows a second step for each of its ten pad handlers. Each
 * handler does nothing but name its event and hand it to RouteAndAct, which first routes the event
 * and then runs the group's own action. A subclass that wants another order or only one of the
 * steps overrides the handler itself, as the scrolled menu does for up and down.
 */
#include "frontend/framework/windows/GroupWindow.h"

QIM_DEFINE_GUID(CLSID_GroupWindow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x12);

QIM_BEGIN_INTERFACE_MAP(GroupWindow)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GroupWindow, BaseWindow, &CLSID_GroupWindow)

QimPtr<GroupWindow> GroupWindow::Create(const char* pId, float x, float y, float z, BaseWindow* pParent)
{
    QimPtr<GroupWindow> group = static_cast<GroupWindow*>(CreateTaskObject(CLSID_GroupWindow));
    if (!group) return nullptr;
    group->m_Id = pId;
    group->m_Position = {x, y, z};
    // The id and position are already set when the group joins the tree.
    if (pParent) pParent->AddChild(group);
    return group;
}

void GroupWindow::RouteAndAct(PadEvent event)
{
    DispatchPadEvent(event);
    RunPadAction(event);
}

void GroupWindow::HandlePadUp() { RouteAndAct(kPadEventUp); }
void GroupWindow::HandlePadDown() { RouteAndAct(kPadEventDown); }
void GroupWindow::HandlePadLeft() { RouteAndAct(kPadEventLeft); }
void GroupWindow::HandlePadRight() { RouteAndAct(kPadEventRight); }
void GroupWindow::HandlePadPageUp() { RouteAndAct(kPadEventPageUp); }
void GroupWindow::HandlePadPageDown() { RouteAndAct(kPadEventPageDown); }
void GroupWindow::HandlePadSquare() { RouteAndAct(kPadEventSquare); }
void GroupWindow::HandlePadCircle() { RouteAndAct(kPadEventCircle); }
void GroupWindow::HandlePadTriangle() { RouteAndAct(kPadEventTriangle); }
void GroupWindow::HandlePadCross() { RouteAndAct(kPadEventCross); }
