/*
 * Makes the message overlay on first demand and hangs it under the task tree's root; later calls
 * return the same one.
 */
#include "game/screens/GenericScreen.h"

#include "game/framework/TaskMan.h"
#include "game/framework/TaskObject.h"

QIM_DEFINE_GUID(CLSID_GenericScreen, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x2B);

QIM_BEGIN_INTERFACE_MAP(GenericScreen)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GenericScreen, BaseEntity, &CLSID_GenericScreen)

GenericScreen* GenericScreen::GetOrCreate()
{
    if (s_pInstance || !g_pTaskMan || !g_pTaskMan->m_pRoot) return s_pInstance;
    if (TaskObject* made = CreateTaskObject(CLSID_GenericScreen)) {
        QimPtr<TaskObject> hold(made);
        made->Init();
        g_pTaskMan->AddTask(g_pTaskMan->m_pRoot, made);
    }
    // The constructor has set this pointer by now; it is still null when the creation failed.
    return s_pInstance;
}
