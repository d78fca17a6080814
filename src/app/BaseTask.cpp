/*
 * Implements the base task and its publishing side. A publisher holds the head of a doubly linked
 * list whose nodes live inside the subscribers, so subscribing allocates nothing and unlinking
 * needs no search. PublishMessage walks that list, and a node subscribed without a method of its
 * own leads to the target's HandleMessage. Destroying a publisher unlinks the nodes still on its
 * list.
 */
#include "src/app/BaseTask.h"

#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(CLSID_BaseTask, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x01, 0x01);

namespace {

// Every task constructor takes the next creation number.
uint32_t g_uNextTaskSerial = 0;

// The pointer must have been a BaseTask pointer when it became void*; the SubscribeCallback
// overload that takes a task target sees to that. The call is virtual, so a subclass's handler
// runs.
HRESULT CallHandleMessage(void* pTarget, Message* pMessage)
{
    return static_cast<BaseTask*>(pTarget)->HandleMessage(pMessage);
}

}  // namespace

QIM_BEGIN_INTERFACE_MAP(BaseTask)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(BaseTask, BaseTask, &CLSID_BaseTask, kClassKindPlain, nullptr)

BaseTask::BaseTask() : m_uSerial(g_uNextTaskSerial++) {}

// The loop ends because the head has no pPrev, so unlinking it moves m_pListeners on to the next
// node. The nodes are not freed here.
BaseTask::~BaseTask()
{
    // Subscribers that outlive their publisher must never reach it.
    while (m_pListeners) UnsubscribeCallback(m_pListeners);
}

uint32_t BaseTask::Update(uint32_t) { return kTaskStop; }
uint32_t BaseTask::TimedUpdate(uint32_t) { return kTaskStop; }
uint32_t BaseTask::FrameUpdate(uint32_t) { return kTaskStop; }
uint32_t BaseTask::GetUpdateFlags() { return kTaskTimed; }

HRESULT BaseTask::HandleMessage(Message* pMessage)
{
    switch (pMessage->m_uId) {
    case kMsgTaskBirth:
        // Clearing bit 31 keeps a stored handle from ever equalling kInvalidTaskHandle, which has
        // all bits set: 0x80000005 is kept as 5.
        m_uHandle = static_cast<TaskBirthMessage*>(pMessage)->m_uHandle & 0x7FFFFFFFu;
        break;
    case kMsgTaskProbe:
        static_cast<TaskProbeMessage*>(pMessage)->m_bHandled = 1;
        break;
    case kMsgTaskDeath:
        m_uHandle = kInvalidTaskHandle;
        break;
    default:
        break;
    }
    return S_OK;
}

BaseTask* CreateTask(const GUID& clsid)
{
    QimClass* cls = Qimmo::GetInstance()->FindClass(clsid);
    // The derivation test comes before creation, so a class id of another kind makes no object,
    // and the cast to BaseTask below rests on it.
    if (!cls || !ClassDerivesFrom(cls, BaseTask::GetClassObject()) || !cls->CreateInstance()) return nullptr;
    // A new object heads its class's live list.
    return static_cast<BaseTask*>(static_cast<QIM::OnHeap*>(QimClass::GetFirstInstance(cls)));
}

// The pointer checks come first, so a refused call leaves the node's earlier subscription in
// place. pTarget may be null here and is handed to the method as it is.
HRESULT SubscribeCallback(BaseTask* pPublisher, void* pTarget, TaskListener* pNode, int32_t value,
                          TaskListenerFn pfnMethod)
{
    if (!pPublisher || !pNode || !pfnMethod) return E_POINTER;
    UnsubscribeCallback(pNode);  // a node is on one list at a time
    pNode->pPublisher = pPublisher;
    pNode->pTarget = pTarget;
    pNode->iValue = value;
    pNode->pfnMethod = pfnMethod;
    pNode->pPrev = nullptr;
    pNode->pNext = pPublisher->m_pListeners;
    if (pNode->pNext) pNode->pNext->pPrev = pNode;
    pPublisher->m_pListeners = pNode;
    return S_OK;
}

HRESULT SubscribeCallback(BaseTask* pPublisher, BaseTask* pTarget, TaskListener* pNode, int32_t value)
{
    if (!pTarget) return E_POINTER;
    return SubscribeCallback(pPublisher, pTarget, pNode, value, &CallHandleMessage);
}

TaskListener* UnsubscribeCallback(TaskListener* pNode)
{
    if (!pNode) return nullptr;
    // A node without a publisher is on no list, so unsubscribing twice does no harm.
    if (BaseTask* publisher = pNode->pPublisher) {
        // Without a pPrev the node is the head, and the publisher's own pointer has to move
        // instead.
        if (pNode->pPrev)
            pNode->pPrev->pNext = pNode->pNext;
        else
            publisher->m_pListeners = pNode->pNext;
        if (pNode->pNext) pNode->pNext->pPrev = pNode->pPrev;
    }
    pNode->pPublisher = nullptr;
    pNode->pNext = nullptr;
    pNode->pPrev = nullptr;
    return pNode;
}

HRESULT PublishMessage(BaseTask* pPublisher, Message* pMessage)
{
    HRESULT result = S_OK;
    // Nodes are linked in at the head, so the latest subscriber hears first and a negative result
    // keeps the message from earlier ones. A new node subscribed by a handler lands behind the
    // walk and misses this message.
    for (TaskListener* node = pPublisher->GetFirstListener(); node;) {
        TaskListener* next = node->pNext;  // the listener may unsubscribe itself
        result = node->pfnMethod(node->pTarget, pMessage);
        if (result < 0) return result;
        node = next;
    }
    return result;
}
