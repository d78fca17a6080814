/*
 * Supplies the default behaviour of a task and creates task objects by class id. A plain task does
 * nothing when updated, and its state block is one byte, the suspended flag. The destructor gives
 * up the sibling and child references that hold the tree together.
 */
#include "game/framework/TaskObject.h"

#include "src/app/BaseTask.h"
#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(CLSID_TaskObject, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(TaskObject)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, TaskObject, TaskObject, &CLSID_TaskObject, kClassKindPlain, nullptr,
                       &QimCreateTaskObject<TaskObject>, nullptr, 0)

TaskObject::TaskObject() = default;

TaskObject::~TaskObject()
{
    // Children that outlive this task (someone else still holds them) must not point back.
    for (TaskObject* c = m_pChild; c; c = c->m_pSibling) c->m_pParent = nullptr;
    // Releasing the sibling may destroy it, and it then releases its own, so a dropped list
    // unwinds from here.
    if (m_pSibling) m_pSibling->Release();
    if (m_pChild) m_pChild->Release();
}

uint32_t TaskObject::Update(uint32_t) { return 1; }
uint32_t TaskObject::FrameUpdate(uint32_t) { return 1; }
void TaskObject::HandleInput(uint32_t, uint32_t, uint32_t) {}
uint32_t TaskObject::GetTaskFlags() { return kTaskFlagsLogic; }
void TaskObject::Init() {}
void TaskObject::Shutdown() {}

uint32_t TaskObject::SaveState(uint8_t* pBuffer)
{
    pBuffer[0] = m_bSuspended;
    return 1;
}

uint32_t TaskObject::LoadState(const uint8_t* pBuffer)
{
    m_bSuspended = pBuffer[0];
    return 1;
}

bool TaskObject::CheckState(const uint8_t*) { return true; }
void TaskObject::ReportStateDiff(const uint8_t*, const uint8_t*) {}
void TaskObject::PreRestore() {}
void TaskObject::PostRestore() {}
void TaskObject::SpareHook1() {}
void TaskObject::SpareHook2() {}
// Must equal what SaveState and LoadState return, because TaskMan sizes the buffer and steps
// through the blocks by it.
uint32_t TaskObject::GetStateSize() { return 1; }

TaskObject* CreateTaskObject(const GUID& clsid)
{
    QimClass* cls = Qimmo::GetInstance()->FindClass(clsid);
    // The class is checked before anything is created, because the cast below is valid only for
    // classes derived from TaskObject.
    if (!cls || !ClassDerivesFrom(cls, TaskObject::GetClassObject()) || !cls->CreateInstance()) return nullptr;
    // A new object heads its class's live list.
    return static_cast<TaskObject*>(static_cast<QIM::OnHeap*>(QimClass::GetFirstInstance(cls)));
}
